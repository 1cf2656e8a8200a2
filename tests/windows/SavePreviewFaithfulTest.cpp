/*
 * Checks that the save-preview dialog, opened in faithful mode on a signed copy of a JPEG, keeps
 * that file's quantisation tables, locks the quality bar and saves exactly the bytes it previewed.
 * It then checks that turning the frame on makes the dialog encode afresh and emit
 * faithfulFallback with a reason. Two helpers support the comparison: one reads a whole file, and
 * the other pulls the DQT segment payloads out of a JPEG stream.
 */
#include "StandIns.h"

#include "signing/FaithfulSigning.h"
#include "windows/SavePreviewDialog.h"
#include "render/Compositor.h"
#include "ui_SavePreviewDialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file makes later comparisons
// fail rather than crash.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks the marker segments after the 2-byte SOI. Each segment is FF, a marker byte and a
// big-endian length that counts its own two bytes. For example, length 0x0043 = 67 leaves a
// 65-byte DQT payload: one id byte plus one 64-entry 8-bit table.
QList<QByteArray> quantTables(const QByteArray &jpeg)
{
    QList<QByteArray> tables;
    // The pos + 4 bound keeps the marker and both length bytes inside the buffer before they are
    // read.
    for (qsizetype pos = 2; pos + 4 <= jpeg.size();) {
        const uchar marker = uchar(jpeg[pos + 1]);
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (marker == 0xDB)
            tables << jpeg.mid(pos + 4, length - 2);
        // Stops at SOS, because entropy-coded data follows it and has no segment lengths to walk.
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    return tables;
}

} // namespace

TEST(SavePreviewFaithful, ShowsAndSavesTheFaithfulCopyWithTheOriginalsQuality)
{
    QTemporaryDir folder;
    QWidget mainWindow;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer sounds;
    SavePreviewDialog dialog(&mainWindow, &dialogs, &sounds);

    QImage photo(1600, 1200, QImage::Format_RGB32);
    quint32 grain = 1;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            // This is a linear congruential step, so every run produces the same noise and the
            // same JPEG. Channels stay below 256: x/8 + n is at most 199 + 31 = 230, and 90 + n is
            // at most 121.
            grain = grain * 1103515245u + 12345u;
            const int n = int(grain >> 27); // sensor grain, 0..31
            photo.setPixel(x, y, qRgb(x / 8 + n, y / 6 + n, 90 + n));
        }
    const QString source = folder.filePath("foto.jpg");
    // Saved at quality 75, which differs from the dialog's default, so matching tables show the
    // source's coding was kept.
    ASSERT_TRUE(photo.save(source, "JPG", 75));
    const QByteArray original = bytesOf(source);
    SignatureSettings settings;
    settings.posX = 100;
    settings.posY = 400;
    settings.glyphHeight = 60;

    // Counts fallback emissions; the first faithful open must emit none.
    QSignalSpy fellBack(&dialog, &SavePreviewDialog::faithfulFallback);
    dialog.openFaithful(composeSignature(photo, settings), PhotoMetadata(),
                        {source, settings, MetadataChoice()});
    const Ui::SavePreviewDialog *c = dialog.controls();
    EXPECT_TRUE(dialog.isFaithful());
    EXPECT_EQ(fellBack.count(), 0);
    EXPECT_FALSE(c->qualityScrollBar->isEnabled());
    EXPECT_EQ(c->qualityLabel->text(), QStringLiteral("QUALITA' ORIGINALE"));
    const QByteArray preview = bytesOf(dialog.tempFilePath());
    EXPECT_EQ(quantTables(preview), quantTables(original));
    // The label rounds to the nearest kB: 1536 bytes gives (1536 + 512) / 1024 = 2.
    EXPECT_EQ(c->fileSizeLabel->text(), QStringLiteral("%1 kB").arg((preview.size() + 512) / 1024));

    const QString target = folder.filePath("firmata.jpg");
    dialogs.saveAnswers << target;
    QTest::mouseClick(c->saveButton, Qt::LeftButton);
    const QByteArray saved = bytesOf(target);
    EXPECT_EQ(saved, preview);
    // With the same tables, the saved file may differ from the source by less than a tenth of its
    // size.
    EXPECT_LT(std::abs(saved.size() - original.size()), original.size() / 10);

    // With the frame on the copy is coded afresh, and the window is told why.
    settings.frameOn = true;
    dialog.openFaithful(composeSignature(photo, settings), PhotoMetadata(),
                        {source, settings, MetadataChoice()});
    ASSERT_EQ(fellBack.count(), 1);
    // The signal's first argument is the reason shown to the user, and it must name the frame.
    EXPECT_TRUE(fellBack.first().first().toString().contains("cornice"));
    EXPECT_FALSE(dialog.isFaithful());
    EXPECT_TRUE(c->qualityScrollBar->isEnabled());
    // Moving the bar re-encodes the preview, and the size label must still read in kB.
    c->qualityScrollBar->setValue(60);
    EXPECT_TRUE(c->fileSizeLabel->text().endsWith(" kB"));
    QFile::remove(dialog.tempFilePath());
}
