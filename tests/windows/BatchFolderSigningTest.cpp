#include "windows/FolderSigning.h"
#include "StandIns.h"
#include "photo/PictureLoader.h"

#include <QFile>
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
    Window() : signing(dialogs, sounds, &widget)
    {
        QObject::connect(&signing, &FolderSigning::progressStarted, [this](int max) {
            // The bar is set up and shown first, then the window disabled.
            events << QStringLiteral("max %1").arg(max);
        });
        QObject::connect(&signing, &FolderSigning::progressMoved, [this](int value) {
            events << QStringLiteral("value %1").arg(value);
            enabledWhileRunning = enabledWhileRunning && !widget.isEnabled();
        });
        QObject::connect(&signing, &FolderSigning::previewReady,
                         [this](const QImage &p) { previews << p.size(); });
        QObject::connect(&signing, &FolderSigning::pictureReady, [this](const QImage &p) {
            events << QStringLiteral("picture %1x%2%3")
                          .arg(p.width())
                          .arg(p.height())
                          .arg(widget.isEnabled() ? "" : " while disabled");
            last = p;
        });
        QObject::connect(&signing, &FolderSigning::progressFinished, [this] {
            events << QStringLiteral("hide");
            messagesBeforeHide = int(dialogs.messages.size());
        });
    }

    // Runs the command with folder as the user's answer ("" cancels) and
    // waits for the batch, if one started.
    void run(const QString &folder, const QString &unavailable = QString())
    {
        if (!folder.isNull())
            dialogs.folderAnswers.enqueue(folder);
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
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("a.jpg")));
    ASSERT_TRUE(plain(50, 30, 0xff405060).save(dir.filePath("b.jpg")));
    ASSERT_TRUE(plain(30, 60, 0xff708090).save(dir.filePath("c.jpg")));

    Window w;
    w.run(dir.path());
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
    EXPECT_EQ(w.previews, (QList<QSize>{QSize(12, 24), QSize(32, 19), QSize(32, 24)}));
    EXPECT_EQ(w.last, PictureLoader::load(dir.filePath("c.jpg")).image);
    EXPECT_EQ(w.messagesBeforeHide, 0);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(w.dialogs.messages[0].text, Success);
}

TEST(BatchFolderSigning, OneFileGivesTheBarMaximumZeroAndNoFileAMessage)
{
    QTemporaryDir one;
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(one.filePath("only.jpg")));
    Window w;
    w.run(one.path());
    EXPECT_EQ(w.events, (QStringList{"max 0", "value 0", "picture 40x30", "hide"}));

    // A folder with nothing to sign says so, and gets no "sign".
    QTemporaryDir none;
    Window e;
    e.run(none.path());
    EXPECT_TRUE(e.events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(none.filePath("sign")));
    ASSERT_EQ(e.dialogs.messages.size(), 1);
    EXPECT_TRUE(e.dialogs.messages[0].text.contains("non contiene immagini da firmare"));
    EXPECT_TRUE(e.widget.isEnabled());
}

TEST(BatchFolderSigning, FailuresGiveAnErrorBoxInsteadOfTheSuccessMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(40, 30, 0xff102030).save(dir.filePath("good.jpg")));
    QFile bad(dir.filePath("zz bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();

    Window w;
    w.run(dir.path());
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(w.dialogs.messages[0].text.contains("1 immagine su 2"));
    EXPECT_TRUE(w.dialogs.messages[0].text.contains("zz bad.jpg"));
    // The unreadable last file leaves the last good one as the current picture.
    EXPECT_EQ(w.last.size(), QSize(40, 30));
}

TEST(BatchFolderSigning, AFolderThatCannotBeListedOrAMissingBarStopsWithAnError)
{
    QTemporaryDir dir;
    Window w;
    w.run(dir.filePath("gone"));
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(w.events.isEmpty());
    EXPECT_TRUE(w.widget.isEnabled());

    Window m;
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
    w.settings.posX = 150;
    w.settings.posY = 200;
    w.run(dir.path());
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    const QString text = w.dialogs.messages[0].text;
    EXPECT_EQ(w.dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(text.contains("small.jpg: la firma esce dall'immagine")) << text.toStdString();
    EXPECT_FALSE(text.contains("big.jpg")) << text.toStdString();
    EXPECT_EQ(QImage(dir.filePath("sign/small.jpg")).size(), QSize(120, 90));
}
