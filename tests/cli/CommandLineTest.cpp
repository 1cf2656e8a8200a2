/*
 * Tests the command line in two ways: by parsing options straight into a request, and by running
 * it inside the test process through runArgs, which captures the exit code and both output
 * streams. One test also starts the built program as a separate process with no display. Parse
 * tests compare the request against default SignatureSettings. Run tests check the exit codes
 * Done, SomeFailed and BadUsage, and check that a refused run leaves the folder untouched. Signed
 * outputs are compared byte for byte with copies made by calling framePicture, composeSignature
 * and JpegWriter directly, so the command line must follow exactly those steps.
 */
#include "CommandLineRun.h"
#include "cli/ManPage.h"
#include "signing/SignatureStore.h"
#include "photo/JpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"
#include "render/PictureFrame.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a patterned picture with real detail so that saved JPEGs carry content and two encodings
// can be compared byte for byte. Each channel wraps with & 255; for example x = 40 gives red (280
// & 255) = 24.
QImage texture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
    return image;
}

// Returns an empty array when the file cannot be opened, so two missing files compare equal.
// Callers check the run's code or the save's error before comparing bytes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A folder job with no other options must give exactly the default SignatureSettings, with the
// shadow on and quality 90.
TEST(CommandLine, DefaultsAreTheStartUpValues)
{
    CommandLineOptions::Request r;
    QString error;
    ASSERT_TRUE(CommandLineOptions::parse({"--sign-folder", "/tmp/x"}, &r, &error));
    EXPECT_EQ(r.job, CommandLineOptions::Request::Job::SignFolder);
    EXPECT_EQ(r.settings, SignatureSettings{});
    EXPECT_TRUE(r.settings.shadow);
    EXPECT_EQ(r.quality, 90);

    // Options are given near the ends of their ranges (angle 360, opacity 0, frame 50, quality 0).
    // Both the "--name=value" and "--name value" forms appear, and the colour uses mixed-case hex.
    ASSERT_TRUE(CommandLineOptions::parse({"--sign=in.jpg",
                                           "--out",
                                           "out.jpg",
                                           "--text",
                                           "",
                                           "--size",
                                           "40",
                                           "--color",
                                           "#10a0Ff",
                                           "--italic",
                                           "--underline",
                                           "--angle=360",
                                           "--opacity",
                                           "0",
                                           "--x",
                                           "5",
                                           "--y",
                                           "7",
                                           "--no-shadow",
                                           "--frame",
                                           "50",
                                           "--frame-color",
                                           "#000000",
                                           "--quality",
                                           "0",
                                           "--font",
                                           "DejaVu Serif"},
                                          &r, &error))
        << error.toStdString();
    EXPECT_EQ(r.job, CommandLineOptions::Request::Job::SignOne);
    EXPECT_EQ(r.input, "in.jpg");
    EXPECT_EQ(r.output, "out.jpg");
    EXPECT_EQ(r.settings.text, "");
    // The size moves pixel height and point size together, as the size bar does.
    EXPECT_EQ(r.settings.glyphHeight, 40);
    EXPECT_EQ(r.settings.pointSize, 40.0);
    // "#10a0Ff" reads case-insensitively as 16, 160, 255.
    EXPECT_EQ(r.settings.textColor, QColor(0x10, 0xa0, 0xff));
    EXPECT_TRUE(r.settings.italic && r.settings.underline);
    EXPECT_FALSE(r.settings.shadow);
    EXPECT_EQ(r.settings.rotation, 360);
    EXPECT_EQ(r.settings.opacity, 0);
    EXPECT_EQ(r.settings.posX, 5);
    EXPECT_EQ(r.settings.posY, 7);
    // Giving --frame turns the frame on as well as setting its width.
    EXPECT_TRUE(r.settings.frameOn);
    EXPECT_EQ(r.settings.frameWidth, 50);
    EXPECT_EQ(r.settings.frameColor, QColor(Qt::black));
    EXPECT_EQ(r.quality, 0);
    EXPECT_EQ(r.settings.faceName, "DejaVu Serif");
}

// Each bad option is added to an otherwise valid folder job. The run must return BadUsage, print
// something on standard error and never create the sign folder, so every check happens before any
// file is written.
TEST(CommandLine, RefusesBadOptionsAndValuesWithCode2AndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QImage(texture(40, 30)).save(dir.filePath("a.jpg")));
    const QString d = dir.path();
    // The values sit just past those the parse test accepts: angle 361 and -1, opacity 256, frame
    // 0 and 51, quality 101 and -1. A 37-character text, a second job, --out with a folder job,
    // and --quality without its value are refused too.
    const QList<QStringList> bad = {
        {"--size", "23"},
        {"--size", "201"},
        {"--size", "30.5"},
        {"--angle", "361"},
        {"--angle", "-1"},
        {"--opacity", "256"},
        {"--frame", "0"},
        {"--frame", "51"},
        {"--quality", "101"},
        {"--quality", "-1"},
        {"--x", "-3"},
        {"--y", "abc"},
        {"--color", "red"},
        {"--frame-color", "#12345"},
        {"--text", "0123456789012345678901234567890123456"}, // 37 characters
        {"--font", ""},
        {"--bogus"},
        {"--italic=yes"},
        {"--out", d + "/o.jpg"},
        {"--sign", d + "/a.jpg"},
        {"--quality"},
    };
    for (const QStringList &extra : bad) {
        const CommandRun o = runArgs(QStringList{"--sign-folder", d} + extra);
        EXPECT_EQ(o.code, CommandLine::BadUsage) << extra.join(' ').toStdString();
        EXPECT_FALSE(o.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(d + "/sign")) << extra.join(' ').toStdString();
    }
    // --sign without --out is refused, and so is an empty argument list.
    EXPECT_EQ(runArgs({"--sign", d + "/a.jpg"}).code, CommandLine::BadUsage);
    EXPECT_EQ(runArgs({}).code, CommandLine::BadUsage);
    // Writing the signed copy over its own source is refused.
    const QByteArray source = bytesOf(d + "/a.jpg");
    EXPECT_EQ(runArgs({"--sign", d + "/a.jpg", "--out", d + "/./a.jpg"}).code,
              CommandLine::BadUsage);
    EXPECT_EQ(bytesOf(d + "/a.jpg"), source);
    // Only a.jpg is left, so no refused run left behind a sign folder or any other file.
    EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.jpg"});

    // Every option of the table shows in the help, which -h also prints,
    // and in the manual page.
    const CommandRun help = runArgs({"--help"});
    EXPECT_EQ(help.code, CommandLine::Done);
    const QString manual = ManPage::text();
    // The help shows each option's first name followed by its value name. The manual page escapes
    // every hyphen as "\-", so the option must appear either at the end of a line or before a
    // quoted value name.
    for (const CommandLineOptions::Option &option : CommandLineOptions::options()) {
        const QString name = option.names.first();
        EXPECT_TRUE(help.out.contains("--" + name + " " + option.valueName)) << name.toStdString();
        EXPECT_TRUE(manual.contains("\\-\\-" + QString(name).replace("-", "\\-") + "\n") ||
                    manual.contains("\\-\\-" + QString(name).replace("-", "\\-") + " \""))
            << name.toStdString();
    }
    // -h must print the same text as --help, and --version ends with Done.
    EXPECT_EQ(runArgs({"-h"}).out, help.out);
    EXPECT_EQ(runArgs({"--version"}).code, CommandLine::Done);
}

TEST(CommandLine, SignsAFolderAndReportsFailuresWithCode1)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(texture(64, 48).save(d + "/good.jpg"));
    ASSERT_TRUE(texture(48, 64).save(d + "/Other.JPG"));

    // A frame of 4 adds 4 pixels on each side, so 64x48 becomes 68x52 and 48x64 becomes 52x68. The
    // upper-case .JPG file is picked up and keeps its name. "2 su 2" is the Italian count printed
    // on standard output.
    CommandRun o = runArgs({"--sign-folder", d, "--text", "Ciao", "--frame", "4"});
    EXPECT_EQ(o.code, CommandLine::Done) << o.err.toStdString();
    EXPECT_EQ(QImage(d + "/sign/good.jpg").size(), QSize(68, 52));
    EXPECT_EQ(QImage(d + "/sign/Other.JPG").size(), QSize(52, 68));
    EXPECT_TRUE(o.out.contains("2 su 2")) << o.out.toStdString();

    // A file with a .jpg name but no picture inside makes the run SomeFailed. Only that file is
    // named on standard error, and no copy of it is written.
    QFile broken(d + "/broken.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture here");
    broken.close();
    o = runArgs({"--sign-folder", d, "--text", "Ciao"});
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.contains("broken.jpg")) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains("good.jpg"));
    EXPECT_FALSE(QFileInfo::exists(d + "/sign/broken.jpg"));

    // A missing folder counts as a failure (code 1), not a usage error, and it is not created.
    o = runArgs({"--sign-folder", d + "/missing"});
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_FALSE(QFileInfo::exists(d + "/missing"));
}

TEST(CommandLine, SignsOnePictureAsTheWindowWould)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.jpg");
    ASSERT_TRUE(texture(180, 140).save(in));
    // The output name has a space and no suffix, so the path must be used as given while the copy
    // is still written as JPEG.
    const QString out = dir.filePath("firmata finale");

    const CommandRun o = runArgs(
        {"--sign",    in,    "--out",   out,  "--text",        "Stempra", "--size",    "30",
         "--angle",   "45",  "--x",     "20", "--y",           "100",     "--color",   "#FF0000",
         "--opacity", "128", "--frame", "6",  "--frame-color", "#0000FF", "--quality", "80"});
    ASSERT_EQ(o.code, CommandLine::Done) << o.err.toStdString();

    // These settings mirror the options: #FF0000 is Qt::red, and size 30 sets both the glyph
    // height and the point size.
    SignatureSettings s;
    s.text = "Stempra";
    s.glyphHeight = 30;
    s.pointSize = 30;
    s.rotation = 45;
    s.posX = 20;
    s.posY = 100;
    s.textColor = Qt::red;
    s.opacity = 128;
    s.frameOn = true;
    s.frameWidth = 6;
    s.frameColor = Qt::blue;
    // The frame is applied first, so the signature's position 20,100 is measured on the framed
    // 192x152 picture (180 + 2*6 by 140 + 2*6).
    const QImage framed = framePicture(PictureLoader::load(in).image, 6, Qt::blue);
    const QString expected = dir.filePath("expected");
    // The window's save keeps the source's metadata (its print size at least).
    ASSERT_EQ(JpegWriter().save(composeSignature(framed, s), expected, 80, PhotoMetadata::read(in)).error,
              Problem());
    EXPECT_EQ(bytesOf(out), bytesOf(expected));

    // An empty text draws nothing: the copy is the clean picture re-encoded.
    ASSERT_EQ(runArgs({"--sign", in, "--out", out, "--text", ""}).code, CommandLine::Done);
    ASSERT_EQ(
        JpegWriter().save(PictureLoader::load(in).image, expected, 90, PhotoMetadata::read(in)).error,
        Problem());
    EXPECT_EQ(bytesOf(out), bytesOf(expected));

    // A missing source gives SomeFailed and is named on standard error.
    const CommandRun missing = runArgs({"--sign", dir.filePath("nope.jpg"), "--out", out});
    EXPECT_EQ(missing.code, CommandLine::SomeFailed);
    EXPECT_TRUE(missing.err.contains("nope.jpg")) << missing.err.toStdString();
}

TEST(CommandLine, SavedSignsWithTheWindowsSettingsAndOptionsOverrideThem)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.jpg");
    ASSERT_TRUE(texture(180, 140).save(in));
    SignatureSettings stored;
    stored.text = "Salvata";
    stored.textColor = Qt::red;
    stored.glyphHeight = 40;
    stored.pointSize = 40;
    stored.posX = 10;
    stored.posY = 60;
    {
        // Uses the same QSettings store the program reads. The store is cleared first so nothing
        // from earlier runs is left, and no fitted placement is stored, so the stored position
        // applies.
        QSettings settings("stempra", "stempra");
        settings.clear();
        SignatureStore::store(settings, stored);
        SignatureStore::storePlacement(settings, std::nullopt);
    }
    // Signs with the given options and compares the result byte for byte with a copy composed from
    // s, unframed, at quality 90 with the source's metadata.
    const auto expectSigned = [&](const QStringList &options, const SignatureSettings &s) {
        const QString out = dir.filePath("out.jpg");
        const CommandRun o = runArgs(QStringList{"--sign", in, "--out", out} + options);
        ASSERT_EQ(o.code, CommandLine::Done) << o.err.toStdString();
        const QString expected = dir.filePath("expected.jpg");
        ASSERT_EQ(JpegWriter()
                      .save(composeSignature(PictureLoader::load(in).image, s), expected, 90,
                            PhotoMetadata::read(in))
                      .error,
                  Problem());
        EXPECT_EQ(bytesOf(out), bytesOf(expected)) << options.join(' ').toStdString();
    };
    expectSigned({"--saved"}, stored);
    // Given before or after --saved, an option overrides its own field only.
    SignatureSettings blue = stored;
    blue.textColor = Qt::blue;
    // Putting --color before or after --saved gives the same copy, so loading the saved settings
    // does not overwrite options already given.
    expectSigned({"--color", "#0000FF", "--saved"}, blue);
    expectSigned({"--saved", "--color", "#0000FF"}, blue);

    // The fitted placement and the faithful choice come back too; an
    // explicit --quality drops the faithful copy instead of being refused.
    {
        QSettings settings("stempra", "stempra");
        SignatureStore::storePlacement(settings, Placement{Anchor::TopLeft, 5, 5, 10});
        SignatureStore::write(settings, SignatureStore::FaithfulCopyKey, true);
    }
    CommandLineOptions::Request request;
    QString error;
    // With a saved placement and a saved faithful choice, an explicit --quality 80 turns faithful
    // off rather than being refused (unlike --faithful --quality in the faithful test). The
    // placement and text still come from the store.
    ASSERT_TRUE(CommandLineOptions::parse(
        {"--sign", in, "--out", "x.jpg", "--saved", "--quality", "80"}, &request, &error))
        << error.toStdString();
    EXPECT_EQ(request.placement, (Placement{Anchor::TopLeft, 5, 5, 10}));
    EXPECT_FALSE(request.faithful);
    EXPECT_EQ(request.settings.text, "Salvata");
    // An explicit --x leaves no placement, while the saved faithful choice stays on.
    ASSERT_TRUE(CommandLineOptions::parse({"--sign", in, "--out", "x.jpg", "--saved", "--x", "3"},
                                          &request, &error));
    EXPECT_EQ(request.placement, std::nullopt);
    EXPECT_TRUE(request.faithful);
    // Clears the store so later tests start from an empty one.
    QSettings("stempra", "stempra").clear();
}

TEST(CommandLine, TheProgramRunsWithoutADisplay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(texture(80, 60).save(dir.filePath("a.jpg")));
    // Runs twice: once with no display variables at all, and once with DISPLAY set to a display
    // that is not there. Each pass must exit 0, print nothing on standard error and leave an 80x60
    // copy.
    QProcess program;
    // As on a server: no display, no session, no sound; only our own words
    // may reach standard error. A display left behind by a closed remote
    // session must not stop the job either.
    for (const char *display : {"", ":987"}) {
        SCOPED_TRACE(display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.remove("XDG_RUNTIME_DIR");
        if (*display)
            env.insert("DISPLAY", display);
        program.setProcessEnvironment(env);
        // Removes the previous pass's copy so the size check proves this pass wrote its own.
        QFile::remove(dir.filePath("sign/a.jpg"));
        program.start(
            QStringLiteral(STEMPRA_BIN_DIR "/stempra"),
            {"--sign-folder", dir.path(), "--angle", "90", "--text", "A", "--x", "8", "--y", "40"});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
        EXPECT_EQ(QImage(dir.filePath("sign/a.jpg")).size(), QSize(80, 60));
    }

    // A bad opacity in the separate program gives exit code 2, the BadUsage value, and standard
    // error names the option.
    program.start(QStringLiteral(STEMPRA_BIN_DIR "/stempra"),
                  {"--sign-folder", dir.path(), "--opacity", "300"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains("--opacity"));
}
