#include "cli/CommandLine.h"
#include "MainWindowFixture.h"
#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QTextStream>
#include <exiv2/exiv2.hpp>

// The metadata choices from the command line and the window reach the
// copies written by --sign, --sign-folder and the save dialog.

namespace {

// A camera photo with a make and a position; exifBlock replaces its EXIF
// with raw (damaged) bytes instead.
QByteArray cameraPhoto(const QByteArray &exifBlock = {})
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 40));
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    if (!exifBlock.isEmpty()) {
        // The block goes right after the two-byte start marker, with a big-endian length that
        // counts itself but not the marker: a 26-byte block gives 6 + 26 + 2 = 34.
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + exifBlock;
        const int length = int(app1.size()) + 2;
        return plain.left(2) + char(0xFF) + char(0xE1) + char(length >> 8) + char(length & 0xFF) +
               app1 + plain.mid(2);
    }
    // Exiv2 opens the encoded bytes in memory, writeMetadata rewrites them there, and the whole
    // buffer is then read back.
    auto photo = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(plain.data()),
                                           long(plain.size()));
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Fotofonino";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    photo->setExifData(exif);
    photo->writeMetadata();
    Exiv2::BasicIo &io = photo->io();
    io.open();
    const Exiv2::DataBuf out = io.read(long(io.size()));
    return QByteArray(reinterpret_cast<const char *>(out.pData_), qsizetype(out.size_));
}

// EXIF whose one IFD points to itself.
QByteArray loopingExif()
{
    return QByteArray("II*\0\x08\0\0\0\x01\0\x69\x87\x04\0\x01\0\0\0\x08\0\0\0\x08\0\0\0", 26);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Make, GPS present and copyright of a written file.
struct Kept
{
    std::string make, copyright;
    bool gps = false;
};

Kept keptIn(const QString &path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const Exiv2::ExifData &exif = image->exifData();
    auto text = [&](const char *key) {
        const auto i = exif.findKey(Exiv2::ExifKey(key));
        // A missing key gives an empty string, which also counts as no GPS in the returned flag.
        return i == exif.end() ? std::string() : i->toString();
    };
    return {text("Exif.Image.Make"), text("Exif.Image.Copyright"),
            !text("Exif.GPSInfo.GPSLatitudeRef").empty()};
}

int run(const QStringList &arguments, QString *err)
{
    // Standard output is collected but ignored; only the error stream is handed back.
    QString out;
    QTextStream outStream(&out), errStream(err);
    return CommandLine::run(arguments, outStream, errStream);
}

} // namespace

TEST(CommandLineMetadata, OptionsReachTheCopyAndDamageIsSaidOncePerFile)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("photo.jpg"), out = dir.filePath("out.jpg");
    ASSERT_TRUE(writeFile(in, cameraPhoto()));
    QString err;

    ASSERT_EQ(run({"--sign", in, "--out", out}, &err), CommandLine::Done) << err.toStdString();
    Kept k = keptIn(out);
    EXPECT_EQ(k.make, "Fotofonino");
    EXPECT_TRUE(k.gps);

    ASSERT_EQ(run({"--sign", in, "--out", out, "--strip-gps", "--copyright", "© Anna"}, &err),
              CommandLine::Done);
    k = keptIn(out);
    EXPECT_EQ(k.make, "Fotofonino");
    EXPECT_FALSE(k.gps);
    EXPECT_EQ(k.copyright, "© Anna");

    ASSERT_EQ(run({"--sign", in, "--out", out, "--strip-metadata"}, &err), CommandLine::Done);
    // Stripping all metadata leaves no make, and the error stream must still be empty.
    EXPECT_EQ(keptIn(out).make, "");
    EXPECT_EQ(err, QString());

    // An IFD that points to itself: signed all the same, said once.
    ASSERT_TRUE(writeFile(dir.filePath("broken.jpg"), cameraPhoto(loopingExif())));
    // The folder now holds photo.jpg, out.jpg and broken.jpg; the signed copies go into its sign
    // subfolder, and the warning must name broken.jpg exactly once.
    ASSERT_EQ(run({"--sign-folder", dir.path()}, &err), CommandLine::Done);
    EXPECT_EQ(err.count("Attenzione"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("broken.jpg")) << err.toStdString();
    EXPECT_EQ(keptIn(dir.filePath("sign/photo.jpg")).make, "Fotofonino");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("sign/broken.jpg")));
}

TEST_F(MainWindowFixture, MetadataMenuIsRememberedAndReachesTheSavedFile)
{
    makeShown();
    const QString in = dir.filePath("photo.jpg"), out = dir.filePath("saved.jpg");
    ASSERT_TRUE(writeFile(in, cameraPhoto()));
    dialogs.openAnswers.enqueue(in);
    QTest::mouseClick(ui().openButton, Qt::LeftButton);
    ui().signatureLineEdit->setText(QStringLiteral("© Anna"));
    ui().actionStripGps->trigger();
    ui().actionWriteCopyright->trigger();

    ui().actionSave->trigger();
    SavePreviewDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<SavePreviewDialog *>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    // The save answer is queued only now, before the dialog's own Save button asks for a path.
    dialogs.saveAnswers << out;
    QTest::mouseClick(dialog->controls()->saveButton, Qt::LeftButton);
    const Kept k = keptIn(out);
    EXPECT_EQ(k.make, "Fotofonino");
    EXPECT_FALSE(k.gps);
    EXPECT_EQ(k.copyright, "© Anna");

    // Folder signing says, in its final message, where metadata was damaged.
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + "/broken.jpg", cameraPhoto(loopingExif())));
    dialogs.messages.clear();
    dialogs.folderAnswers.enqueue(folder);
    // The three-way question is answered No; the folder run ends later, hence the wait of up to 20
    // seconds for its closing message.
    dialogs.threeWayAnswers.enqueue(Dialogs::Answer::No);
    ui().actionSignFolder->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 20000));
    EXPECT_TRUE(dialogs.messages.last().text.contains("Metadati danneggiati in 1 foto"))
        << dialogs.messages.last().text.toStdString();

    form->close();
    // A fresh window built from the same store must bring the three menu choices back as they were
    // left.
    make();
    EXPECT_FALSE(ui().actionStripMetadata->isChecked());
    EXPECT_TRUE(ui().actionStripGps->isChecked());
    EXPECT_TRUE(ui().actionWriteCopyright->isChecked());
}
