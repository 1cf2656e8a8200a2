/*
 * Checks the anchored placement options of the command line. The parser must refuse anchor options
 * mixed with absolute ones and bad values, and refuse them before any folder is written. A folder
 * run over pictures of three sizes must then place the signature's box at a margin and height that
 * scale with each picture's short side. signatureBox measures where the signature landed by
 * finding the pixels that moved far from the plain grey.
 */
#include "CommandLineRun.h"
#include "render/Placement.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The box of the pixels a white signature with its black shadow changed on
// a plain grey picture, well above the JPEG's own noise.
QRect signatureBox(const QImage &copy)
{
    QRect box;
    const QImage image = copy.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // A pixel counts when its grey level is more than 60 from 128, so only levels below 68 or
        // above 188 count. White text at 255 gives 127 and its black shadow gives 128, while a few
        // levels of JPEG noise stay out. Each counted pixel grows the box by union.
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(row[x]) - 128) > 60)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

TEST(AnchoredSigning, AnchorOptionsReplaceTheAbsoluteOnesAndRefuseBadValues)
{
    QTemporaryDir dir;
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(Qt::gray);
    ASSERT_TRUE(plain.save(dir.filePath("a.jpg")));
    const QString d = dir.path();
    const QList<QStringList> bad = {
        {"--anchor", "sud"},
        {"--anchor", "se", "--x", "5"},
        {"--anchor", "se", "--size", "30"},
        {"--y", "5", "--anchor", "c"},
        {"--margin", "3"},
        {"--size-pct", "4"},
        {"--anchor", "n", "--margin", "41"},
        {"--anchor", "n", "--size-pct", "0"},
        {"--anchor", "n", "--margin", "tre"},
    };
    for (const QStringList &extra : bad) {
        const CommandRun run = runArgs(QStringList{"--sign-folder", d} + extra);
        EXPECT_EQ(run.code, CommandLine::BadUsage) << extra.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        // No "sign" folder may appear, which shows each refusal happens before any writing.
        EXPECT_FALSE(QFileInfo::exists(d + "/sign")) << extra.join(' ').toStdString();
    }

    CommandLine::Request r;
    QString error;
    // "2,5" must parse as 2.5, so a comma works as the decimal separator, and the anchor "SW" is
    // matched regardless of case.
    ASSERT_TRUE(CommandLine::parse(
        {"--sign-folder", d, "--anchor", "SW", "--margin", "2,5", "--size-pct", "4.5"}, &r, &error))
        << error.toStdString();
    ASSERT_TRUE(r.placement.has_value());
    EXPECT_EQ(*r.placement, anchoredPlacement(Anchor::BottomLeft, 2.5, 4.5));
    // Without --margin and --size-pct, the placement must equal anchoredPlacement with 2 and 0.
    ASSERT_TRUE(CommandLine::parse({"--sign-folder", d, "--anchor", "n"}, &r, &error));
    EXPECT_EQ(*r.placement, anchoredPlacement(Anchor::Top, 2, 0));
    // r is reused, so a later parse without --anchor must clear the placement left by the earlier
    // one.
    ASSERT_TRUE(CommandLine::parse({"--sign-folder", d}, &r, &error));
    EXPECT_FALSE(r.placement.has_value());
}

TEST(AnchoredSigning, MixedFolderGetsTheWholeSignatureInEachBottomRightCorner)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const QSize sizes[] = {{4000, 3000}, {2000, 3000}, {640, 480}};
    for (const QSize &size : sizes) {
        QImage plain(size, QImage::Format_RGB32);
        plain.fill(qRgb(128, 128, 128));
        ASSERT_TRUE(
            plain.save(QStringLiteral("%1/%2x%3.jpg").arg(d).arg(size.width()).arg(size.height())));
    }
    const CommandRun run = runArgs({"--sign-folder", d, "--text", "|Éjg|", "--anchor", "se",
                                    "--margin", "3", "--size-pct", "4"});
    ASSERT_EQ(run.code, CommandLine::Done) << run.err.toStdString();
    for (const QSize &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage copy(
            QStringLiteral("%1/sign/%2x%3.jpg").arg(d).arg(size.width()).arg(size.height()));
        ASSERT_EQ(copy.size(), size);
        const QRect box = signatureBox(copy);
        // For 4000x3000 the short side is 3000, so the margin is 90 pixels and the box height is
        // 120, give or take 12.
        const double shortSide = qMin(size.width(), size.height());
        const double margin = 0.03 * shortSide;
        // box.right() is the last changed column, so width - 1 - right is the empty gap to the
        // edge, allowed 2 pixels off.
        EXPECT_NEAR(size.width() - 1 - box.right(), margin, 2);
        EXPECT_NEAR(size.height() - 1 - box.bottom(), margin, 2);
        EXPECT_NEAR(box.height(), 0.04 * shortSide, 0.1 * 0.04 * shortSide);
    }
}
