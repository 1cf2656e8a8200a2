/*
 * Checks the command-line folder signing against the library calls it should match. The field
 * pattern test fills fields from each camera photo's own metadata, using exiftool's readings as
 * the reference. The preset test signs a folder from a preset file and expects the same bytes as
 * BatchSigner with the same design. The bad-design test expects exit code 2 with no output folder.
 * Each test copies the six shared photos into a fresh QTemporaryDir, runs the program through
 * runArgs and compares the written files byte for byte. The first test skips when exiftool cannot
 * be run.
 */
#include "CommandLineRun.h"

#include "photo/PhotoMetadata.h"
#include "signing/BatchSigner.h"
#include "signing/PictureSigning.h"
#include "signing/PresetStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Real camera photos kept with the tests.
QString camerasFolder()
{
    // QT_TESTCASE_SOURCEDIR is fixed at build time; an empty result means the data folder is
    // absent, and copyPhotos then stops with its own message rather than copying from a wrong
    // path.
    const QString folder = QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("data/cameras"));
    return QFileInfo(folder).isDir() ? folder : QString();
}
// Worked out once, before any test runs.
const QString Cameras = camerasFolder();
const QStringList SixPhotos = {
    QStringLiteral("Canon_40D.jpg"),     QStringLiteral("Fujifilm_FinePix_E500.jpg"),
    QStringLiteral("Nikon_D70.jpg"),     QStringLiteral("Olympus_C8080WZ.jpg"),
    QStringLiteral("Pentax_K10D.jpg"),   QStringLiteral("Sony_HDR-HC3.jpg")};

// A missing file and an unreadable one both give an empty array, so two such files compare equal;
// the preset test checks for emptiness for this reason.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What exiftool reads from the photo, tab-separated in the order asked.
QStringList exiftool(const QString &path)
{
    QProcess p;
    // -s3 prints bare values and -T puts them on one tab-separated line, so the result holds date,
    // Artist, XMP creator, Make and Model at indices 0 to 4.
    p.start(QStringLiteral("exiftool"),
            {QStringLiteral("-s3"), QStringLiteral("-T"), QStringLiteral("-DateTimeOriginal"),
             QStringLiteral("-Artist"), QStringLiteral("-XMP-dc:Creator"), QStringLiteral("-Make"),
             QStringLiteral("-Model"), path});
    // After 20 seconds whatever was printed is used; the size check in the test catches a short
    // answer.
    p.waitForFinished(20000);
    QStringList values = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
    // exiftool writes "-" for a tag the photo lacks; clearing it lets absent and blank tags be
    // handled alike.
    for (QString &v : values)
        if (v == QLatin1String("-"))
            v.clear();
    return values;
}

void copyPhotos(const QString &to)
{
    ASSERT_FALSE(Cameras.isEmpty()) << "the shared test photos are missing";
    // QFile::copy does not overwrite an existing file, so each test copies into a new temporary
    // folder.
    QDir().mkpath(to);
    for (const QString &name : SixPhotos)
        ASSERT_TRUE(QFile::copy(Cameras + u'/' + name, to + u'/' + name));
}

void writeLogo(const QString &path)
{
    // A half-transparent ellipse on a transparent ground, so the logo carries alpha through
    // scaling, rotation and tiling.
    QImage logo(64, 48, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(20, 120, 220, 200));
    p.drawEllipse(4, 4, 56, 40);
    p.end();
    ASSERT_TRUE(logo.save(path, "PNG"));
}

} // namespace

TEST(SignatureDesignCli, FieldsTakeEachPhotosOwnValues)
{
    // Any non-zero result, including the program failing to start, skips the test.
    if (QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) != 0)
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    copyPhotos(in);
    const QString pattern = QStringLiteral("© {year} {author} · {camera}");
    // --no-shadow and --anchor se are chosen to match the shadow and placement of the request
    // built below, so both drawings should agree.
    const CommandRun run = runArgs({QStringLiteral("--sign-folder"), in, QStringLiteral("--text"),
                                    pattern, QStringLiteral("--no-shadow"),
                                    QStringLiteral("--anchor"), QStringLiteral("se")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const QString &name : SixPhotos) {
        const QString path = in + u'/' + name;
        const QStringList tool = exiftool(path);
        // Anything other than five values means exiftool failed or timed out for this photo.
        ASSERT_EQ(tool.size(), 5) << name.toStdString();
        // Artist wins; the XMP creator is used only when Artist is empty.
        const QString author = tool[1].isEmpty() ? tool[2] : tool[1];
        const QString make = tool[3], model = tool[4];
        // The model stands alone when it already begins with the make's first word, ignoring case:
        // make "Acme Corp" with model "ACME X1" gives "ACME X1", while make "Acme" with model "X1"
        // gives "Acme X1".
        const QString camera = model.startsWith(make.section(u' ', 0, 0), Qt::CaseInsensitive)
                                   ? model
                                   : make + u' ' + model;
        // The year is the first four characters of DateTimeOriginal, whose text begins with the
        // year.
        const QString expected = QStringLiteral("© %1 %2 · %3").arg(tool[0].left(4), author, camera);
        SignatureSettings s;
        s.text = pattern;
        Problem missing;
        const SignatureSettings filled =
            PictureSigning::settingsFor(s, PhotoMetadata::read(path), path, &missing);
        EXPECT_EQ(filled.text, expected) << name.toStdString();
        // A photo without an author says so, once.
        EXPECT_EQ(bool(missing), author.isEmpty()) << name.toStdString();
        // The command-line run names a photo in its error output once when it lacks an author, and
        // never otherwise.
        EXPECT_EQ(run.err.count(name), author.isEmpty() ? 1 : 0) << name.toStdString();

        // Drawn exactly as the same text given whole (it may pass the 36
        // characters, which count only what is typed).
        const QString literal = dir.filePath(QStringLiteral("literal-") + name);
        PictureSigning::Request request;
        request.settings.text = expected;
        request.settings.shadow = false;
        // Placement chosen to match --anchor se of the command-line run.
        request.placement = anchoredPlacement(Anchor::BottomRight, 2, 0);
        PictureSigning::Buffers buffers;
        ASSERT_EQ(PictureSigning::sign(path, literal, nullptr, request, buffers).status,
                  PictureSigning::Status::Signed);
        // The command-line run writes into a sign folder inside the input folder.
        EXPECT_EQ(bytesOf(in + QStringLiteral("/sign/") + name), bytesOf(literal))
            << name.toStdString();
    }
}

TEST(SignatureDesignCli, PresetFileSignsAsTheWindowsFolderSigning)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    copyPhotos(in);
    writeLogo(dir.filePath(QStringLiteral("logo.png")));
    PresetStore::Preset preset;
    preset.settings.text = QStringLiteral("{year} Studio");
    preset.settings.logoPath = dir.filePath(QStringLiteral("logo.png"));
    preset.settings.logoPct = 12;
    preset.settings.outlineWidth = 2;
    preset.settings.autoInk = true;
    preset.settings.tile = true;
    preset.settings.tileGapPct = 15;
    preset.settings.rotation = 20;
    preset.placement = anchoredPlacement(Anchor::BottomRight, 3, 6);
    const QString file = dir.filePath(QStringLiteral("studio.json"));
    // writeFile returns something false on success, as signer.start does below.
    ASSERT_FALSE(PresetStore::writeFile(file, QStringLiteral("Studio"), preset));

    // As the window builds them for its folder signing.
    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = preset.settings;
    options.placement = preset.placement;
    // Preview size and keeping the last picture are set as the window sets them; the files written
    // must not depend on them.
    options.previewSize = QSize(300, 200);
    options.keepLastPicture = true;
    options.outputFolder = dir.filePath(QStringLiteral("window"));
    ASSERT_FALSE(signer.start(in, options));
    signer.waitForFinished();
    // All six must be signed before the outputs are compared.
    ASSERT_EQ(signer.count(BatchSigner::Status::Signed), SixPhotos.size());

    // The command line reads the design back from the preset file, so any setting the file fails
    // to carry changes the bytes.
    const CommandRun run = runArgs({QStringLiteral("--sign-folder"), in,
                                    QStringLiteral("--preset-file"), file,
                                    QStringLiteral("--out-dir"), dir.filePath(QStringLiteral("cli"))});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const QString &name : SixPhotos) {
        const QByteArray window = bytesOf(dir.filePath(QStringLiteral("window/") + name));
        ASSERT_FALSE(window.isEmpty());
        EXPECT_EQ(window, bytesOf(dir.filePath(QStringLiteral("cli/") + name))) << name.toStdString();
    }
}

TEST(SignatureDesignCli, BadDesignIsAUsageErrorAndWritesNothing)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    copyPhotos(in);
    // Text under a .png name: a logo that exists but cannot be decoded, and a preset file holding
    // no signature.
    QFile notPicture(dir.filePath(QStringLiteral("logo.png")));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();
    // 9000 pixels wide, a logo the program is expected to refuse as too large.
    QImage huge(9000, 10, QImage::Format_ARGB32);
    huge.fill(Qt::red);
    ASSERT_TRUE(huge.save(dir.filePath(QStringLiteral("huge.png"))));
    // Each case adds options to --sign-folder and gives a fragment expected in the error output.
    const struct
    {
        QStringList options;
        const char *said;
    } cases[] = {
        {{QStringLiteral("--logo"), dir.filePath(QStringLiteral("none.png"))}, "non esiste"},
        {{QStringLiteral("--logo"), dir.filePath(QStringLiteral("logo.png"))}, "non si può leggere"},
        {{QStringLiteral("--logo"), dir.filePath(QStringLiteral("huge.png"))}, "troppo grande"},
        {{QStringLiteral("--text"), QStringLiteral("{year} {anno}")}, "{anno}"},
        {{QStringLiteral("--preset-file"), dir.filePath(QStringLiteral("logo.png"))},
         "non contiene una firma"},
        {{QStringLiteral("--logo-place"), QStringLiteral("right")}, "--logo-place"},
    };
    for (const auto &c : cases) {
        const CommandRun run = runArgs(QStringList{QStringLiteral("--sign-folder"), in} + c.options);
        // Exit code 2 marks a usage error.
        EXPECT_EQ(run.code, 2) << c.options.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        // No case may leave a sign folder, so checks must finish before any signing starts; this
        // also keeps each following case starting from the same state.
        EXPECT_FALSE(QDir(in + QStringLiteral("/sign")).exists()) << c.said;
    }
    // The 36 characters count what is typed, not what the fields become.
    const CommandRun typed = runArgs({QStringLiteral("--sign-folder"), in, QStringLiteral("--text"),
                                      QStringLiteral("{camera} {camera} {camera} {lens}"),
                                      QStringLiteral("--anchor"), QStringLiteral("se")});
    // The pattern is 33 characters as typed, so it is accepted even though filled-in fields may
    // make the drawn text longer.
    EXPECT_EQ(typed.code, 0) << typed.err.toStdString();
}
