/*
 * Tests SavePreviewDialog, which shows a picture coded as JPEG at the chosen quality and saves it.
 * Each test opens the dialog on a detailed 1600 by 1200 picture, with a plain shown widget as its
 * owner. The dialog writes its preview to tempFilePath. quantTables reads that file's quantisation
 * tables so they can be compared with those JpegWriter writes at a known quality. WatchingDialogs
 * records, at each message, whether the dialog was visible and the main window enabled.
 * meanDifference measures how far the shown preview drifts from a plain scaled copy.
 */
#include "StandIns.h"

#include "windows/SavePreviewDialog.h"
#include "windows/ResizeBox.h"
#include "photo/JpegWriter.h"
#include "ui_SavePreviewDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Quantisation tables by id, as found in the file's DQT segments. They depend
// on the quality only, so they tell at what quality a file was written.
std::map<int, std::vector<int>> quantTables(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = file.readAll();
    // Reads past the end give 0, so a truncated file ends the walk instead of reading outside the
    // buffer.
    auto byte = [&](qsizetype i) { return i < d.size() ? static_cast<unsigned char>(d[i]) : 0; };
    std::map<int, std::vector<int>> tables;
    // The walk starts after the two-byte start marker, and any byte other than 0xFF where a
    // segment should begin ends it.
    qsizetype i = 2;
    while (i + 4 <= d.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        // The big-endian length covers itself and the payload but not the marker, so the next
        // segment starts at i + 2 + length.
        const int length = (byte(i + 2) << 8) | byte(i + 3);
        if (marker == 0xDA) // image data follows
            break;
        if (marker == 0xDB) {
            qsizetype p = i + 4;
            while (p < i + 2 + length) {
                // The high nibble picks 8-bit (0) or 16-bit entries and the low nibble the table
                // id; a segment of length 67 = 2 + 1 + 64 holds one 8-bit table.
                const int precision = byte(p) >> 4, id = byte(p) & 15;
                ++p;
                std::vector<int> table;
                for (int k = 0; k < 64; ++k) {
                    table.push_back(precision ? (byte(p) << 8) | byte(p + 1) : byte(p));
                    p += precision ? 2 : 1;
                }
                // A later table with the same id replaces the earlier one.
                tables[id] = table;
            }
        }
        i += 2 + length;
    }
    return tables;
}

// A picture with fine detail, so that low qualities visibly damage it.
QImage detailedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so every file written from this picture, the same on each
    // run.
    QRandomGenerator rng(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height,
                           ((x / 8 + y / 8) % 2) * 160 + rng.bounded(40));
    }
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 3));
    // White lines every 40 pixels cross the picture to add sharp edges.
    for (int k = 0; k < width; k += 40)
        painter.drawLine(k, 0, width - k, height);
    return image;
}

double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Differing sizes or a null picture give 1e9, which fails any of the tests' upper bounds.
    if (x.size() != y.size() || x.isNull())
        return 1e9;
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            sum += std::abs(qRed(p[c]) - qRed(q[c])) + std::abs(qGreen(p[c]) - qGreen(q[c])) +
                   std::abs(qBlue(p[c]) - qBlue(q[c]));
    }
    // This is the mean absolute channel difference: every pixel off by 12 in one channel only
    // averages 12 / 3 = 4.
    return sum / (3.0 * x.width() * x.height());
}

// Remembers what the windows looked like when a message was shown.
class WatchingDialogs : public ScriptedDialogs
{
public:
    void message(QWidget *owner, Icon icon, const QString &text) override
    {
        // The base class records the message first; the two flags are appended afterwards, one
        // pair per message.
        ScriptedDialogs::message(owner, icon, text);
        dialogVisibleAtMessage << (dialog && dialog->isVisible());
        mainEnabledAtMessage << (mainWindow && mainWindow->isEnabled());
    }
    QWidget *dialog = nullptr;
    QWidget *mainWindow = nullptr;
    QList<bool> dialogVisibleAtMessage, mainEnabledAtMessage;
};

class SavePreviewDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        mainWindow.resize(400, 300);
        mainWindow.show();
        dialog = std::make_unique<SavePreviewDialog>(&mainWindow, &dialogs, &sounds);
        // Wiring in the two widgets lets each message record their state at the moment it is
        // shown.
        dialogs.dialog = dialog.get();
        dialogs.mainWindow = &mainWindow;
        picture = detailedPicture(1600, 1200);
    }
    // Removes the preview file the test left, whatever state the dialog ended in.
    void TearDown() override { QFile::remove(dialog->tempFilePath()); }

    QScrollBar *slider() const { return dialog->controls()->qualityScrollBar; }
    QLabel *caption() const { return dialog->controls()->qualityLabel; }
    QImage preview() const { return dialog->controls()->previewLabel->pixmap().toImage(); }
    void clickSave() const { QTest::mouseClick(dialog->controls()->saveButton, Qt::LeftButton); }
    std::map<int, std::vector<int>> referenceTables(int quality)
    {
        const QString path = folder.filePath(QStringLiteral("ref%1.jpg").arg(quality));
        // The reference file is written by JpegWriter itself at the same quality, so equal tables
        // mean the same quality reached the writer.
        EXPECT_EQ(JpegWriter().save(picture, path, quality).error, Problem());
        return quantTables(path);
    }
    QImage uncompressedPreview() const
    {
        // The 1600 by 1200 picture scaled into the 555 box gives 555 by 416, the size the preview
        // should show.
        return picture.scaled(555, 555, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QTemporaryDir folder;
    QWidget mainWindow;
    WatchingDialogs dialogs;
    RecordingSoundPlayer sounds;
    std::unique_ptr<SavePreviewDialog> dialog;
    QImage picture;
};

TEST_F(SavePreviewDialogTest, LayoutFollowsTheDesign)
{
    // Places and sizes of the design, in pixels (twips / 15), within a pixel.
    const struct
    {
        const char *name;
        QRect place;
    } expected[] = {{"previewLabel", {3, 1, 555, 555}},
                    {"qualityLabel", {197, 562, 141, 18}},
                    {"qualityScrollBar", {108, 585, 316, 19}},
                    {"saveButton", {463, 564, 92, 40}}};
    // Each widget is found by object name and may sit up to one pixel off in each of x, y, width
    // and height.
    for (const auto &e : expected) {
        const QWidget *w = dialog->findChild<QWidget *>(QLatin1String(e.name));
        ASSERT_NE(w, nullptr) << e.name;
        const QRect got = w->geometry();
        EXPECT_LE(std::abs(got.x() - e.place.x()), 1) << e.name;
        EXPECT_LE(std::abs(got.y() - e.place.y()), 1) << e.name;
        EXPECT_LE(std::abs(got.width() - e.place.width()), 1) << e.name;
        EXPECT_LE(std::abs(got.height() - e.place.height()), 1) << e.name;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Anteprima salvataggio"));
    EXPECT_LE(std::abs(dialog->width() - 562), 1);
    EXPECT_LE(std::abs(dialog->height() - 613), 1);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 90"));
    EXPECT_EQ(dialog->controls()->saveButton->text(), QStringLiteral("&SALVA"));
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 100);
    EXPECT_EQ(slider()->singleStep(), 1);
    // The PageDown test relies on this page step of 15.
    EXPECT_EQ(slider()->pageStep(), 15);
    EXPECT_EQ(slider()->value(), 90);
}

TEST_F(SavePreviewDialogTest, OpensOnThePictureCodedAtNinetyWithMainWindowDisabled)
{
    dialog->openPicture(picture);

    // Opening plays beep.wav and shows the dialog without making it modal; only the main window is
    // disabled.
    EXPECT_EQ(sounds.played, QStringList{"beep.wav"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Anteprima salvataggio"));
    EXPECT_EQ(dialog->size(), QSize(562, 613));
    EXPECT_EQ(slider()->value(), 90);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 90"));
    // The preview file must carry the tables of quality 90, and the label must show exactly what
    // loadPreview makes of that file at the label's size.
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(90));
    QString error;
    EXPECT_EQ(preview().convertToFormat(QImage::Format_RGB32),
              SavePreviewDialog::loadPreview(dialog->tempFilePath(),
                                            dialog->controls()->previewLabel->size(), &error)
                  .convertToFormat(QImage::Format_RGB32));
    EXPECT_LT(meanDifference(preview(), uncompressedPreview()), 4.0);
}

TEST_F(SavePreviewDialogTest, DraggingShowsNumbersOnlyAndReleaseEncodesOnce)
{
    dialog->openPicture(picture);
    // Deleting the preview file first means that its existence later proves a new encode.
    QFile::remove(dialog->tempFilePath());
    const QImage before = preview();

    // While the slider is held down only the position moves; the caption follows it, but no file
    // is written until release.
    slider()->setSliderDown(true);
    for (int position : {80, 63, 40}) {
        slider()->setSliderPosition(position);
        EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: %1").arg(position));
    }
    EXPECT_FALSE(QFileInfo::exists(dialog->tempFilePath())) << "encoded while dragging";
    EXPECT_EQ(preview(), before);

    // Release commits the last position, 40, as the value and encodes once.
    slider()->setSliderDown(false);
    EXPECT_EQ(slider()->value(), 40);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 40"));
    ASSERT_TRUE(QFileInfo::exists(dialog->tempFilePath()));
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(40));
    EXPECT_NE(preview(), before);
}

TEST_F(SavePreviewDialogTest, EveryChangeOfValueRewritesThePreviewFile)
{
    dialog->openPicture(picture);
    slider()->setFocus();

    QTest::keyClick(slider(), Qt::Key_Left);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 89"));
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(89));

    // PageDown from 89 subtracts the page step of 15, giving 74.
    QTest::keyClick(slider(), Qt::Key_PageDown);
    EXPECT_EQ(slider()->value(), 74);
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(74));

    QTest::keyClick(slider(), Qt::Key_Right);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 75"));
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(75));
}

TEST_F(SavePreviewDialogTest, QualityZeroAndHundredReachTheWriterAndShowInThePreview)
{
    dialog->openPicture(picture);

    slider()->setValue(0);
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(0));
    const double damageAtZero = meanDifference(preview(), uncompressedPreview());

    slider()->setValue(100);
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(100));
    const double damageAtHundred = meanDifference(preview(), uncompressedPreview());

    // At 100 the reduced decode must match the picture closely (colours in
    // the right channels, the whole frame); at 0 the artefacts must show.
    EXPECT_LT(damageAtHundred, 4.0);
    // Quality 0 must damage the preview more than three times as much as quality 100 does.
    EXPECT_GT(damageAtZero, 3 * damageAtHundred);
}

TEST_F(SavePreviewDialogTest, CancelledFileDialogKeepsTheDialogAsItWas)
{
    dialog->openPicture(picture);
    slider()->setValue(55);
    const int filesBefore = QDir(folder.path()).entryList(QDir::Files).size();

    // No save answer is queued, and the test expects the dialog, the slider and the folder
    // unchanged, with no message.
    clickSave();

    EXPECT_EQ(dialogs.saveTitles, QStringList{"Salva con nome..."});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(slider()->value(), 55);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(sounds.played, QStringList{"beep.wav"});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), filesBefore);
}

TEST_F(SavePreviewDialogTest, SaveWritesExactPathAtSliderQualityThenClosesAndReports)
{
    dialog->openPicture(picture);
    slider()->setValue(55);
    // The name has no extension and must be used as given, with no .jpg added.
    const QString target = folder.filePath(QStringLiteral("firmata"));
    dialogs.saveAnswers << target;

    clickSave();

    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + ".jpg"));
    EXPECT_EQ(quantTables(target), referenceTables(55));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(sounds.played, (QStringList{"beep.wav", "close.wav"}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Immagine salvata con successo"));
    // The success message comes only after the dialog is hidden and the main window is enabled
    // again.
    EXPECT_FALSE(dialogs.dialogVisibleAtMessage[0]);
    EXPECT_TRUE(dialogs.mainEnabledAtMessage[0]);

    // The next opening starts from the layout defaults.
    dialog->openPicture(picture);
    EXPECT_EQ(slider()->value(), 90);
    EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 90"));
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(90));
}

TEST_F(SavePreviewDialogTest, FailedSaveReportsTheErrorAndKeepsTheDialogOpen)
{
    dialog->openPicture(picture);
    // The folder manca does not exist, so the write fails.
    const QString target = folder.filePath(QStringLiteral("manca/firmata.jpg"));
    dialogs.saveAnswers << target;

    clickSave();

    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    // No close.wav plays, because the dialog stays open after the error.
    EXPECT_EQ(sounds.played, QStringList{"beep.wav"});

    // The dialog still works: a second try into a real folder succeeds.
    dialogs.saveAnswers << folder.filePath(QStringLiteral("firmata.jpg"));
    clickSave();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("firmata.jpg"))));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].icon, Dialogs::Icon::Information);
}

TEST_F(SavePreviewDialogTest, ClosingWithoutSavingReenablesTheMainWindowAndResets)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        sounds.played.clear();
        dialog->openPicture(picture);
        slider()->setValue(30);

        if (byEscape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        dialog->close(); // a second request does nothing

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_TRUE(mainWindow.isVisible());
        // There is one beep and one close sound whichever way it closed, so the second close
        // played nothing.
        EXPECT_EQ(sounds.played, (QStringList{"beep.wav", "close.wav"}));
        EXPECT_TRUE(dialogs.saveTitles.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty());

        dialog->openPicture(picture);
        // A quality of 30 set before closing is not kept.
        EXPECT_EQ(slider()->value(), 90);
        EXPECT_EQ(caption()->text(), QStringLiteral("QUALITA' IMMAGINE: 90"));
        dialog->close();
    }
}

TEST_F(SavePreviewDialogTest, FailedPreviewWriteKeepsThePreviousPreviewAndSaysSoOnce)
{
    dialog->openPicture(picture);
    slider()->setValue(70);
    const QImage good = preview();
    const QString temp = dialog->tempFilePath();
    // The same file name under the cache location is blocked as well, so the write cannot succeed
    // there either.
    const QString cacheTemp =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("im1.tmp");
    // A folder in the way makes every write of the preview file fail.
    for (const QString &path : {temp, cacheTemp}) {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }

    // Two failing changes in a row must give a single error message and leave the last good
    // preview in place.
    slider()->setValue(20);
    slider()->setValue(10);

    EXPECT_EQ(preview(), good);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialog->isVisible());

    for (const QString &path : {temp, cacheTemp})
        QDir().rmdir(path);
    // Once the folders are gone, the next change writes quality 5 again.
    slider()->setValue(5);
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(5));
    EXPECT_NE(preview(), good);
}

TEST(SavePreviewDialogPreview, LoadsLargeSmallAndNonJpegPicturesIntoTheBox)
{
    QTemporaryDir folder;
    const QSize box(555, 555);
    QString error;

    // Large enough for a reduced decode, small enough to be stretched up.
    for (const QSize size : {QSize(2400, 1700), QSize(300, 200)}) {
        const QImage source = detailedPicture(size.width(), size.height());
        const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(size.width()));
        ASSERT_EQ(JpegWriter().save(source, path, 100).error, Problem());
        const QImage shown = SavePreviewDialog::loadPreview(path, box, &error);
        EXPECT_EQ(shown.size(), size.scaled(box, Qt::KeepAspectRatio)) << error.toStdString();
        // The result must stay within a mean channel difference of 5 of a smooth Qt scaling of the
        // source.
        EXPECT_LT(meanDifference(shown,
                                 source.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)),
                  5.0);
    }

    const QImage png = detailedPicture(200, 100);
    ASSERT_TRUE(png.save(folder.filePath("p.png"), "PNG"));
    // A PNG loads too: 200 by 100 fits as 555 by 277, with 277.5 truncated.
    EXPECT_EQ(SavePreviewDialog::loadPreview(folder.filePath("p.png"), box, &error).size(),
              QSize(555, 277));

    error.clear();
    // A missing file gives a null image and an error that names it.
    EXPECT_TRUE(SavePreviewDialog::loadPreview(folder.filePath("manca.jpg"), box, &error).isNull());
    EXPECT_TRUE(error.contains("manca.jpg"));
}

} // namespace

TEST_F(SavePreviewDialogTest, PreviewFileIsPerUserAndGoesWhenTheDialogClosesOrIsDestroyed)
{
    // The preview file must sit directly in the cache location from QStandardPaths.
    EXPECT_EQ(QFileInfo(dialog->tempFilePath()).absolutePath(),
              QFileInfo(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                  .absoluteFilePath());
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        dialog->openPicture(picture);
        slider()->setValue(50);
        const QString temp = dialog->tempFilePath();
        ASSERT_TRUE(QFileInfo::exists(temp));
        if (destroy)
            dialog.reset();
        else
            dialog->close();
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
    // The last round destroyed the dialog, and TearDown dereferences it, so a new one is made.
    dialog = std::make_unique<SavePreviewDialog>(&mainWindow, &dialogs, &sounds);
}

TEST_F(SavePreviewDialogTest, FitsTheRoomGivenWithSaveAndTheBarInReach)
{
    // The room left by a 1920x1080 screen at scale 2 (960x540 less panels and
    // frame), by a netbook, and by a large screen, where nothing changes.
    const struct
    {
        QSize room;
        bool asDesigned;
    } cases[] = {{{940, 500}, false}, {{500, 420}, false}, {{1366, 700}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room.width());
        dialog->fitInto(c.room);
        const QRect inside = dialog->rect();
        if (c.asDesigned) {
            EXPECT_EQ(dialog->size(), QSize(562, 613));
            EXPECT_EQ(dialog->controls()->previewLabel->geometry(), QRect(3, 1, 555, 555));
            EXPECT_EQ(dialog->controls()->saveButton->geometry(), QRect(463, 564, 92, 40));
        } else {
            EXPECT_LE(dialog->width(), c.room.width());
            EXPECT_LE(dialog->height(), c.room.height());
        }
        const QRect preview = dialog->controls()->previewLabel->geometry();
        for (QWidget *w : {static_cast<QWidget *>(dialog->controls()->saveButton),
                           static_cast<QWidget *>(slider()), static_cast<QWidget *>(caption()),
                           static_cast<QWidget *>(dialog->resizeBox())}) {
            SCOPED_TRACE(w->objectName().toStdString());
            // In every room each control must lie inside the dialog and outside the preview.
            EXPECT_TRUE(inside.contains(w->geometry()));
            EXPECT_FALSE(preview.intersects(w->geometry()));
        }
    }
}

TEST_F(SavePreviewDialogTest, SizeShowsAtOnceEnterSavesAndTheChoicesAreRemembered)
{
    QSettings store(folder.filePath(QStringLiteral("stempra.ini")), QSettings::IniFormat);
    dialog->setStore(&store);
    dialog->openPicture(picture);
    auto sizeText = [this] {
        // The size is shown in kB rounded to the nearest: 1535 bytes gives 1 kB and 1536 gives 2.
        return QStringLiteral("%1 kB").arg((QFileInfo(dialog->tempFilePath()).size() + 512) / 1024);
    };
    ASSERT_TRUE(QFileInfo::exists(dialog->tempFilePath()));
    EXPECT_EQ(quantTables(dialog->tempFilePath()), referenceTables(90));
    EXPECT_EQ(dialog->controls()->fileSizeLabel->text(), sizeText());

    slider()->setValue(40);
    // Choosing 50% re-encodes at once, so the preview file already has half the size.
    dialog->resizeBox()->setCurrentText(QStringLiteral("50%"));
    // Half of 1600x1200, coded already for the preview.
    EXPECT_EQ(QImage(dialog->tempFilePath()).size(), QSize(800, 600));
    const QString target = folder.filePath(QStringLiteral("piccola.jpg"));
    dialogs.saveAnswers << target;
    slider()->setFocus();
    // Return on the slider saves at quality 40 and size 50%, and closes the dialog.
    QTest::keyClick(slider(), Qt::Key_Return);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QImage(target).size(), QSize(800, 600));
    EXPECT_EQ(quantTables(target), referenceTables(40));
    EXPECT_FALSE(dialog->isVisible());

    // Another dialog, as after a restart, offers what was saved with.
    SavePreviewDialog again(&mainWindow, &dialogs, &sounds);
    again.setStore(&store);
    again.openPicture(picture);
    EXPECT_EQ(again.controls()->qualityScrollBar->value(), 40);
    EXPECT_EQ(again.resizeBox()->currentText(), QStringLiteral("50%"));
    EXPECT_EQ(QImage(again.tempFilePath()).size(), QSize(800, 600));
    EXPECT_EQ(quantTables(again.tempFilePath()), referenceTables(40));
    again.close();
}
