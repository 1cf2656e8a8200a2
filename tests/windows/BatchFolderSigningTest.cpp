/*
 * Exercises FolderSigning's batch command on temporary folders filled with generated pictures. The
 * Window helper stands in for the main window: it owns a plain widget, ScriptedDialogs that answer
 * prompts from queued answers and record what was asked, a RecordingSoundPlayer, and the
 * FolderSigning under test. It turns each progress, preview and picture signal into a list of
 * events in arrival order. Window::run queues the folder answer, starts the command and waits for
 * progressFinished when a batch began. Each test then checks the event order, the copies written
 * and the final message.
 */
#include "windows/FolderSigning.h"
#include "windows/FolderSigningChoices.h"
#include "render/Placement.h"
#include "windows/ResizeBox.h"
#include "StandIns.h"
#include "photo/PictureLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

QImage plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Everything the window would see, in the order it saw it.
struct Window
{
    // signing is built with the dialogs and sounds members and the widget as its window; those
    // members are declared before signing, so they exist when it is constructed.
    Window() : signing(dialogs, sounds, &widget)
    {
        QObject::connect(&signing, &FolderSigning::progressStarted, [this](int max) {
            // The bar is set up and shown first, then the window disabled.
            events << QStringLiteral("max %1").arg(max);
        });
        QObject::connect(&signing, &FolderSigning::progressMoved, [this](int value) {
            events << QStringLiteral("value %1").arg(value);
            // The flag is ANDed on each move, so a single progress step seen while the widget is
            // still enabled turns it false for good.
            enabledWhileRunning = enabledWhileRunning && !widget.isEnabled();
        });
        QObject::connect(&signing, &FolderSigning::previewReady,
                         [this](const QImage &p) { previews << p.size(); });
        // Each picture is logged with its size and whether the widget was disabled at that moment,
        // and the last one is kept to compare with the file it came from.
        QObject::connect(&signing, &FolderSigning::pictureReady, [this](const QImage &p) {
            events << QStringLiteral("picture %1x%2%3")
                          .arg(p.width())
                          .arg(p.height())
                          .arg(widget.isEnabled() ? "" : " while disabled");
            last = p;
        });
        QObject::connect(&signing, &FolderSigning::progressFinished, [this] {
            events << QStringLiteral("hide");
            // The number of messages at hide lets tests check that the final report comes only
            // after the bar is gone; -1 means hide never happened.
            messagesBeforeHide = int(dialogs.messages.size());
        });
    }

    // Runs the command with folder as the user's answer ("" cancels) and
    // waits for the batch, if one started.
    void run(const QString &folder, const QString &unavailable = QString())
    {
        // A null folder queues nothing; any other value, an empty one included, is queued as the
        // browser's answer.
        if (!folder.isNull())
            dialogs.folderAnswers.enqueue(folder);
        // The spy exists before run, so a finish emitted inside run itself is counted; the count
        // check avoids waiting for a signal already seen, and 20 s bounds a batch that never ends.
        QSignalSpy done(&signing, &FolderSigning::progressFinished);
        signing.run(settings, QSize(32, 24), unavailable);
        if (signing.isRunning()) {
            ASSERT_TRUE(done.count() > 0 || done.wait(20000));
        }
    }

    // No text: the signature's fit on these small pictures is another test's.
    SignatureSettings settings = [] {
        SignatureSettings s;
        s.text.clear();
        return s;
    }();
    QWidget widget;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer sounds;
    FolderSigning signing;
    QStringList events;
    QList<QSize> previews;
    QImage last;
    bool enabledWhileRunning = true;
    int messagesBeforeHide = -1;
};

const QString Success = QStringLiteral("Le immagini sono state copiate nella sotto-cartella "
                                       "chiamata 'Sign'");

} // namespace

TEST(BatchFolderSigning, CancellingTheFolderBrowserEndsSilentlyAfterTheClick)
{
    Window w;
    w.run(QString());
    // The click sound plays before the folder browser opens; a cancelled browser gives no message
    // and no progress events, and leaves the window enabled.
    EXPECT_EQ(w.sounds.played, QStringList{"beep.wav"});
    EXPECT_EQ(w.dialogs.folderTitles,
              QStringList{QStringLiteral(
                  "Seleziona la cartella in cui vuoi che le immagini siano firmate")});
    EXPECT_TRUE(w.dialogs.messages.isEmpty());
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_TRUE(w.widget.isEnabled());
}

TEST(BatchFolderSigning, DrivesTheBarAndPreviewWithTheWindowDisabledThenReports)
{
    QTemporaryDir dir;
    // Three pictures of different shapes, so each preview's size shows how it was fitted.
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("a.jpg")));
    ASSERT_TRUE(plain(50, 30, 0xff405060).save(dir.filePath("b.jpg")));
    ASSERT_TRUE(plain(30, 60, 0xff708090).save(dir.filePath("c.jpg")));

    Window w;
    w.run(dir.path());
    // The bar's maximum is the file count minus one (3 files give 2), values run 0 to 2, and only
    // the last file, c.jpg at 30x60, is delivered as the current picture before hide.
    EXPECT_EQ(w.events,
              (QStringList{"max 2", "value 0", "value 1", "value 2", "picture 30x60", "hide"}));
    EXPECT_TRUE(w.enabledWhileRunning);
    EXPECT_TRUE(w.widget.isEnabled());
    // Each preview keeps its picture's proportions inside the box.
    // They come in any order.
    auto bySize = [](QSize a, QSize b) {
        return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
    };
    std::sort(w.previews.begin(), w.previews.end(), bySize);
    // Fitted into the 32x24 box given to run: 40x30 becomes 32x24, 50x30 becomes 32x19 (30*32/50 =
    // 19.2), and 30x60 becomes 12x24 (30*24/60 = 12). Sorting by width, then height, fixes the
    // order.
    EXPECT_EQ(w.previews, (QList<QSize>{QSize(12, 24), QSize(32, 19), QSize(32, 24)}));
    // The delivered picture equals c.jpg as PictureLoader reads it.
    EXPECT_EQ(w.last, PictureLoader::load(dir.filePath("c.jpg")).image);
    // Zero messages at hide: the success report is shown only after the progress bar is hidden.
    EXPECT_EQ(w.messagesBeforeHide, 0);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(w.dialogs.messages[0].text.startsWith(Success));
}

TEST(BatchFolderSigning, OneFileGivesTheBarMaximumZeroAndNoFileAMessage)
{
    QTemporaryDir one;
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(one.filePath("only.jpg")));
    Window w;
    w.run(one.path());
    // A single file still gives the full sequence, with maximum 0 from 1 - 1.
    EXPECT_EQ(w.events, (QStringList{"max 0", "value 0", "picture 40x30", "hide"}));

    // A folder with nothing to sign says so, and gets no "sign".
    QTemporaryDir none;
    Window e;
    e.run(none.path());
    EXPECT_TRUE(e.events.isEmpty());
    // No output folder is created when there is nothing to sign, and the only message says the
    // folder holds no pictures.
    EXPECT_FALSE(QFileInfo::exists(none.filePath("sign")));
    ASSERT_EQ(e.dialogs.messages.size(), 1);
    EXPECT_TRUE(e.dialogs.messages[0].text.contains("non contiene immagini da firmare"));
    EXPECT_TRUE(e.widget.isEnabled());
}

TEST(BatchFolderSigning, FailuresGiveAnErrorBoxInsteadOfTheSuccessMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("good.jpg")));
    // The "zz" name sorts the unreadable file after good.jpg, so it is the last one processed.
    QFile bad(dir.filePath("zz bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();

    Window w;
    w.run(dir.path());
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    // The error box counts the failures against the total, "1 immagine su 2", and names the file
    // that failed.
    EXPECT_TRUE(w.dialogs.messages[0].text.contains("1 immagine su 2"));
    EXPECT_TRUE(w.dialogs.messages[0].text.contains("zz bad.jpg"));
    // The unreadable last file leaves the last good one as the current picture.
    EXPECT_EQ(w.last.size(), QSize(40, 30));
}

TEST(BatchFolderSigning, AFolderThatCannotBeListedOrAMissingBarStopsWithAnError)
{
    QTemporaryDir dir;
    Window w;
    // A folder that does not exist cannot be listed: an error message, no progress events, and the
    // widget stays enabled.
    w.run(dir.filePath("gone"));
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_TRUE(w.widget.isEnabled());

    Window m;
    // A non-empty unavailable text is shown as the only message before any folder browser opens,
    // and nothing is written.
    m.run(dir.path(), QStringLiteral("Manca la libreria"));
    EXPECT_TRUE(m.dialogs.folderTitles.isEmpty());
    ASSERT_EQ(m.dialogs.messages.size(), 1);
    EXPECT_EQ(m.dialogs.messages[0].text, "Manca la libreria");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("sign")));
}

TEST(BatchFolderSigning, ASignatureOffAPictureIsWrittenAndListedInTheMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(400, 300, 0xff102030).save(dir.filePath("big.jpg")));
    ASSERT_TRUE(plain(120, 90, 0xff102030).save(dir.filePath("small.jpg")));
    Window w;
    w.settings = SignatureSettings{};
    // Default settings with the signature at 150,200: the expected message puts it outside the
    // 120x90 picture but not outside the 400x300 one.
    w.settings.posX = 150;
    w.settings.posY = 200;
    w.run(dir.path());
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    const QString text = w.dialogs.messages[0].text;
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    // Only the picture the signature leaves is listed, under an error icon, yet its copy is still
    // written at its original 120x90.
    EXPECT_TRUE(text.contains("small.jpg: la firma esce dall'immagine")) << text.toStdString();
    EXPECT_FALSE(text.contains("big.jpg")) << text.toStdString();
    EXPECT_EQ(QImage(dir.filePath("sign/small.jpg")).size(), QSize(120, 90));
}

namespace {

QByteArray bytesOf(const QString &path)
{
    // Gives an empty array when the file cannot be opened, so a missing copy never equals a
    // non-empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fine detail, so that the quality shows in the file's size.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A fixed seed, multiplier and increment give the same pixels on every run; seed >> 8
            // keeps the top 24 bits as the colour, and 0xff000000 makes each pixel opaque.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    return image;
}

} // namespace

TEST(BatchFolderSigning, AMixedFolderWithoutAdattaAsksAndSiFitsLikeAdatta)
{
    // The window has a 400x300 picture open with the signature near its
    // bottom right; the folder also holds a picture twice that size.
    SignatureSettings settings;
    settings.text = QStringLiteral("Firma");
    settings.posX = 300;
    settings.posY = 240;
    const QSize opened(400, 300);
    // placementOf gives the placement fitted to the opened 400x300 picture; every run passes it to
    // setOpenedPicture, but only the reference run also sets it with setPlacement.
    const Placement fitted = placementOf(settings, opened);
    auto folder = [](QTemporaryDir &dir, bool mixed) {
        EXPECT_TRUE(plain(400, 300, 0xff204060).save(dir.filePath("a.jpg")));
        EXPECT_TRUE(plain(mixed ? 800 : 400, mixed ? 600 : 300, 0xff604020)
                        .save(dir.filePath("b.jpg")));
    };
    // "Adatta" on: the copies every answer is compared with.
    QTemporaryDir adattaDir;
    // The reference folder is mixed (a.jpg 400x300, b.jpg 800x600); with the placement set, no
    // question is asked, and its b.jpg copy is the byte string the other answers are compared
    // with.
    folder(adattaDir, true);
    {
        Window w;
        w.settings = settings;
        w.signing.setPlacement(fitted);
        w.signing.setOpenedPicture(opened, fitted);
        w.run(adattaDir.path());
        EXPECT_TRUE(w.dialogs.threeWayQuestions.isEmpty());
    }
    const QByteArray adatta = bytesOf(adattaDir.filePath("sign/b.jpg"));
    ASSERT_FALSE(adatta.isEmpty());

    const struct
    {
        Dialogs::Answer answer;
        bool mixed;
        int questions;
        const char *outcome; // "adatta", "pixels" or "nothing"
    } cases[] = {{Dialogs::Answer::Yes, true, 1, "adatta"},
                 {Dialogs::Answer::No, true, 1, "pixels"},
                 {Dialogs::Answer::Cancel, true, 1, "nothing"},
                 {Dialogs::Answer::Cancel, false, 0, "pixels"}};
    // In a mixed folder, Yes to the size question must match the reference copy byte for byte, No
    // must give a different copy, and Cancel writes nothing and shows no message. A uniform folder
    // asks nothing, so its queued Cancel is never used.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (c.mixed ? " mixed" : " uniform"));
        QTemporaryDir dir;
        folder(dir, c.mixed);
        Window w;
        w.settings = settings;
        w.signing.setOpenedPicture(opened, fitted);
        w.dialogs.threeWayAnswers.enqueue(c.answer);
        w.run(dir.path());
        EXPECT_EQ(w.dialogs.threeWayQuestions.size(), c.questions);
        if (c.questions) {
            EXPECT_TRUE(w.dialogs.threeWayQuestions[0].contains("dimensioni diverse"));
        }
        const QByteArray copy = bytesOf(dir.filePath("sign/b.jpg"));
        if (QByteArray(c.outcome) == "nothing") {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("sign")));
            EXPECT_TRUE(w.dialogs.messages.isEmpty());
        } else if (QByteArray(c.outcome) == "adatta") {
            EXPECT_EQ(copy, adatta);
        } else {
            EXPECT_FALSE(copy.isEmpty());
            if (c.mixed) {
                // Only in the mixed folder must the No copy differ from the reference; for
                // same-size pictures no difference is required.
                EXPECT_NE(copy, adatta);
            }
        }
    }
}

TEST(BatchFolderSigning, ReadsUprightSizesFromHeaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(64, 48, 0xff000000).save(dir.filePath("p.png")));
    ASSERT_TRUE(plain(64, 48, 0xff000000).save(dir.filePath("flat.jpg")));
    // The same picture stored on its side: an Exif orientation of 6.
    QByteArray turned = bytesOf(dir.filePath("flat.jpg"));
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "MM\0\x2A\0\0\0\x08"
                        "\0\x01"
                        "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                        "\0\0\0\0";
    // The segment goes in at offset 2, after the file's first two bytes; sizeof exif - 1 leaves
    // out the string literal's terminating NUL.
    turned.insert(2, QByteArray(exif, sizeof exif - 1));
    QFile out(dir.filePath("turned.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(turned);
    out.close();

    for (const char *name : {"p.png", "flat.jpg", "turned.jpg"}) {
        SCOPED_TRACE(name);
        const QImage upright = PictureLoader::load(dir.filePath(name)).image;
        ASSERT_FALSE(upright.isNull());
        // uprightSize, read from headers, must agree with the fully loaded picture for each file,
        // including the turned one that loads as 48x64.
        EXPECT_EQ(FolderSigning::uprightSize(dir.filePath(name)), upright.size());
    }
    EXPECT_EQ(PictureLoader::load(dir.filePath("turned.jpg")).image.size(), QSize(48, 64));
    // A missing file gives an invalid size.
    EXPECT_FALSE(FolderSigning::uprightSize(dir.filePath("missing.jpg")).isValid());
}

TEST(BatchFolderSigning, TheChoicesAreUsedAndRememberedNextTime)
{
    QTemporaryDir dir;
    // Quality 100 on noise makes a large source, so the chosen quality's effect shows in the
    // copy's size.
    ASSERT_TRUE(noisy(160, 120).save(dir.filePath("a.jpg"), "JPEG", 100));
    // An INI file inside the temporary folder is the store, so the choices kept by the first run
    // are read back by the second.
    QSettings settings(dir.filePath("stempra.ini"), QSettings::IniFormat);

    FolderChoices chosen;
    chosen.outputFolder = QStringLiteral("copie");
    chosen.quality = 5;
    chosen.existing = FolderChoices::Existing::Replace;
    chosen.resize = *ResizeRule::parse(QStringLiteral("50%"));
    chosen.formats = {QStringLiteral("jpg"), QStringLiteral("png")};
    Window w;
    w.signing.setStore(&settings);
    // The choices dialog is filled in through its controls, as a user would, rather than by
    // setting FolderChoices directly.
    w.dialogs.onDialog = [&](QDialog *d) {
        auto *c = static_cast<FolderSigningChoices *>(d);
        c->outputEdit()->setText(chosen.outputFolder);
        c->qualityBox()->setValue(chosen.quality);
        c->existingBox()->setCurrentIndex(int(chosen.existing));
        c->resizeBox()->setCurrentText(QStringLiteral("50%"));
        c->formatBox(QStringLiteral("png"))->setChecked(true);
    };
    w.run(dir.path());
    // Exactly one dialog appears, the choices window, and the copy goes to "copie" instead of
    // "sign".
    EXPECT_EQ(w.dialogs.dialogNames, QStringList{"FolderSigningChoices"});
    const QString copy = dir.filePath("copie/a.jpg");
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("sign")));
    // Quality 5 on noise: far smaller than the same picture at 90.
    QTemporaryDir ref;
    ASSERT_TRUE(noisy(160, 120).save(ref.filePath("r.jpg"), "JPEG", 90));
    // The 50% rule also halves the copy to 80x60, so both the resize and quality 5 shrink it; it
    // must be under a third of the 160x120 reference saved at quality 90.
    EXPECT_LT(QFileInfo(copy).size() * 3, QFileInfo(ref.filePath("r.jpg")).size());
    EXPECT_TRUE(w.dialogs.messages.value(0).text.contains(QDir::toNativeSeparators(
        dir.filePath("copie"))));

    // The next run offers them again; the existing copy is replaced unasked.
    Window next;
    next.signing.setStore(&settings);
    FolderChoices offered;
    next.dialogs.onDialog = [&](QDialog *d) {
        // This run only reads what the dialog offers and leaves its controls untouched.
        offered = static_cast<FolderSigningChoices *>(d)->choices();
    };
    next.run(dir.path());
    EXPECT_EQ(offered, chosen);
    // Replace was remembered, so the copie/a.jpg from the first run is overwritten without a
    // question.
    EXPECT_TRUE(next.dialogs.threeWayQuestions.isEmpty());
}

TEST(BatchFolderSigning, ExistingCopiesAreAskedAboutWhenSoChosen)
{
    // Each answer to the "already exist" question: Yes overwrites sign/a.jpg and runs, No keeps it
    // and still signs b.jpg, and Cancel stops before anything is written or reported.
    const struct
    {
        Dialogs::Answer answer;
        bool replaced;
        bool ran;
    } cases[] = {{Dialogs::Answer::Yes, true, true},
                 {Dialogs::Answer::No, false, true},
                 {Dialogs::Answer::Cancel, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        QTemporaryDir dir;
        ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("a.jpg")));
        ASSERT_TRUE(plain(40, 30, 0xff302010).save(dir.filePath("b.jpg")));
        // A sign folder that already holds an a.jpg is what triggers the question.
        ASSERT_TRUE(QDir(dir.path()).mkdir("sign"));
        QFile old(dir.filePath("sign/a.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old copy");
        old.close();

        Window w;
        w.dialogs.threeWayAnswers.enqueue(c.answer);
        w.run(dir.path());
        ASSERT_EQ(w.dialogs.threeWayQuestions.size(), 1);
        EXPECT_TRUE(w.dialogs.threeWayQuestions[0].contains("esistono già")) << w.dialogs.threeWayQuestions[0].toStdString();
        // Replaced is read as the file's bytes no longer being "old copy".
        EXPECT_EQ(bytesOf(dir.filePath("sign/a.jpg")) != "old copy", c.replaced);
        EXPECT_EQ(QFileInfo::exists(dir.filePath("sign/b.jpg")), c.ran);
        EXPECT_EQ(w.dialogs.messages.size(), c.ran ? 1 : 0);
    }
}

TEST(BatchFolderSigning, TheFinalMessageCountsAndOpensTheFolderOnRequest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("a.jpg")));
    ASSERT_TRUE(plain(40, 30, 0xff302010).save(dir.filePath("b.jpg")));
    QFile bad(dir.filePath("c.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sign"));
    QFile old(dir.filePath("sign/a.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // An empty sign/a.jpg stays in place for both runs, so with Skip chosen a.jpg is skipped each
    // time.
    old.close();

    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        Window w;
        RecordingOpener opener;
        w.signing.setFolderOpener(&opener);
        // The choices dialog is set to skip existing copies, so the sign/a.jpg already there is
        // left alone.
        w.dialogs.onDialog = [](QDialog *d) {
            static_cast<FolderSigningChoices *>(d)->existingBox()->setCurrentIndex(
                int(FolderChoices::Existing::Skip));
        };
        // The queued answer decides whether the message's "Apri &cartella" action is taken; only
        // then does the opener record the sign folder.
        w.dialogs.actionAnswers.enqueue(open);
        w.run(dir.path());
        ASSERT_EQ(w.dialogs.messages.size(), 1);
        const QString text = w.dialogs.messages[0].text;
        // a.jpg skipped, b.jpg signed, c.jpg failed: every run the same.
        EXPECT_TRUE(text.contains("Firmate: 1, saltate: 1, non riuscite: 1.")) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.filePath("sign"))));
        EXPECT_EQ(w.dialogs.actionTexts, QStringList{"Apri &cartella"});
        EXPECT_EQ(opener.opened, open ? QStringList{dir.filePath("sign")} : QStringList());
        // Removing b's copy lets the second run sign it again instead of skipping it, so both runs
        // report the same counts.
        QFile::remove(dir.filePath("sign/b.jpg"));
    }
}
