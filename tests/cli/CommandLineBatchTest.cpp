/*
 * Tests the batch modes of the stempra command line. The first test covers option parsing for
 * several inputs, output folders, lists of files, reports and jobs. The rest sign real pictures
 * through runArgs, or through the built program as a separate process when a signal must be sent.
 * Helpers make deterministic JPEG pictures, take a folder as a map of relative path to bytes so
 * that whole output trees can be compared, and read the report as JSON lines. The tests check the
 * report's content and order, stopping by SIGTERM and resuming, refusal to write through links,
 * FIFOs or onto inputs, the summary's counts, and the refusal of a report path that would
 * overwrite an input.
 */
#include "CommandLineRun.h"
#include "photo/PictureLoader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pixels depend only on position and seed, so the same call always gives the same picture and
// different seeds give different bytes; the parent folder is made first.
void picture(const QString &path, int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 3 + seed * 50) & 255, (y * 5) & 255, (x ^ y) & 255));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(image.save(path, "JPEG", 90)) << path.toStdString();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives empty bytes, so comparisons against it still run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under folder, relative, with its bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System also list entries such as FIFOs or leftover hidden files, so a stray
    // temporary file shows up in the tree; directories themselves are not listed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

QList<QJsonObject> reportLines(const QString &path)
{
    QList<QJsonObject> lines;
    // Empty pieces, such as the one after the final newline, are skipped so each object is one
    // report line.
    for (const QByteArray &line : bytesOf(path).split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// The built program, run as a real process where a test must send it a signal.
const QString Stempra = QStringLiteral(STEMPRA_BIN_DIR "/stempra");

} // namespace

TEST(CommandLineBatch, ParsesTheNewOptionsAndRefusesTheirMisuse)
{
    CommandLineOptions::Request r;
    QString error;
    ASSERT_TRUE(CommandLineOptions::parse({"--sign", "a.jpg", "b.jpg", "--sign=c.jpg", "--out-dir",
                                           "o", "--skip-existing", "--report=r.json", "--jobs=3"},
                                          &r, &error))
        << error.toStdString();
    EXPECT_EQ(r.job, CommandLineOptions::Request::Job::SignFiles);
    // The values given to --sign come first, in order, then the remaining operand, giving a, c, b.
    EXPECT_EQ(r.inputs, (QStringList{"a.jpg", "c.jpg", "b.jpg"}));
    EXPECT_EQ(r.outDir, "o");
    EXPECT_TRUE(r.skipExisting);
    EXPECT_EQ(r.report, "r.json");
    EXPECT_EQ(r.jobs, 3);
    ASSERT_TRUE(
        CommandLineOptions::parse({"--sign-folder", "d", "--recursive", "--jpeg"}, &r, &error));
    EXPECT_TRUE(r.recursive && r.jpeg);
    // r is reused, so an --out-dir from the earlier parse must not remain.
    EXPECT_TRUE(r.outDir.isEmpty());
    ASSERT_TRUE(CommandLineOptions::parse({"--files-from", "-", "--out-dir", "o"}, &r, &error));
    EXPECT_EQ(r.job, CommandLineOptions::Request::Job::SignFiles);
    EXPECT_EQ(r.filesFrom, "-");

    // Refused: --out with several inputs or with --out-dir, --files-from without --out-dir or
    // mixed with --sign-folder, --recursive with --sign, an empty --out-dir, a zero or non-numeric
    // --jobs, a value for --skip-existing, a stray operand, and an output name that is not valid
    // UTF-8.
    const QList<QStringList> bad = {
        {"--sign", "a.jpg", "b.jpg", "--out", "x.jpg"},
        {"--sign", "a.jpg", "--out", "x.jpg", "--out-dir", "o"},
        {"--files-from", "list.txt"},
        {"--files-from", "list.txt", "--out-dir", "o", "--sign-folder", "d"},
        {"--sign", "a.jpg", "--out-dir", "o", "--recursive"},
        {"--sign-folder", "d", "--out-dir", ""},
        {"--sign-folder", "d", "--jobs", "0"},
        {"--sign-folder", "d", "--jobs", "tutti"},
        {"--sign-folder", "d", "--skip-existing=yes"},
        {"--sign-folder", "d", "extra"},
        {"--sign", "a.jpg", "--out", CommandLineOptions::nameFromBytes("x\xE9.jpg")},
    };
    for (const QStringList &arguments : bad)
        EXPECT_FALSE(CommandLineOptions::parse(arguments, &r, &error))
            << arguments.join(' ').toStdString();
}

TEST(CommandLineBatch, FilesFromMirrorsRelativePathsAndTheReportListsEachInputOnce)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    picture(d + "/in/a.jpg", 240, 180, 1);
    picture(d + "/in/sub/b.jpg", 240, 180, 2);
    picture(d + "/abs/c.jpg", 240, 180, 3);
    picture(d + "/abs/sub/a.jpg", 240, 180, 4); // same copy name as in/a.jpg
    QFile list(d + "/list.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Relative entries, one with a CRLF ending, an empty line, absolute entries and a missing
    // file. The second absolute entry ends in a.jpg like the first relative one.
    list.write("a.jpg\n./sub/b.jpg\r\n\n" + QFile::encodeName(d) + "/abs/c.jpg\nmissing.jpg\n" +
               QFile::encodeName(d) + "/abs/sub/a.jpg\n");
    list.close();

    const QString previous = QDir::currentPath();
    // Relative entries are resolved against the current folder, which is why it is changed here
    // and restored right after the run.
    ASSERT_TRUE(QDir::setCurrent(d + "/in"));
    const CommandRun o = runArgs({"--files-from", d + "/list.txt", "--out-dir", d + "/out", "--text",
                                 "Hi", "--report", d + "/report.jsonl"});
    QDir::setCurrent(previous);

    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    // Relative entries keep their subfolders under the output folder, while absolute ones land at
    // its top under their file name. The duplicate a.jpg is therefore refused instead of
    // overwriting the first copy.
    EXPECT_EQ(tree(d + "/out").keys(), (QStringList{"a.jpg", "c.jpg", "sub/b.jpg"}));
    const QList<QJsonObject> lines = reportLines(d + "/report.jsonl");
    // Five lines for six list lines: the empty line makes no entry, and the lines follow the
    // list's order.
    ASSERT_EQ(lines.size(), 5);
    const QStringList statuses = {"signed", "signed", "signed", "failed", "failed"};
    for (int i = 0; i < lines.size(); ++i) {
        // keys() come back sorted, and every line has all five keys, with reason empty exactly
        // when the picture was signed.
        EXPECT_EQ(lines[i].keys(), (QStringList{"ms", "output", "path", "reason", "status"}));
        EXPECT_EQ(lines[i]["status"].toString(), statuses[i]) << i;
        EXPECT_EQ(lines[i]["reason"].toString().isEmpty(), statuses[i] == "signed") << i;
    }
    // The path is reported as written in the list, while the output is the mirrored path.
    EXPECT_EQ(lines[1]["path"].toString(), "./sub/b.jpg");
    EXPECT_EQ(lines[1]["output"].toString(), d + "/out/sub/b.jpg");
    EXPECT_TRUE(lines[3]["reason"].toString().contains("non esiste"));
    EXPECT_TRUE(lines[4]["reason"].toString().contains("stesso nome"));
    EXPECT_TRUE(o.err.contains("missing.jpg")) << o.err.toStdString();
}

TEST(CommandLineBatch, StoppedBySigtermThenResumedGivesTheTreeOfOneRun)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Thirty pictures spread over subfolders 0, 1 and 2, named p00 to p29.
    for (int i = 0; i < 30; ++i)
        picture(d + QStringLiteral("/in/%1/p%2.jpg").arg(i % 3).arg(i, 2, 10, QLatin1Char('0')),
                900, 600, i);
    const QStringList common = {"--sign-folder", d + "/in", "--recursive", "--text", "Stempra",
                                "--jobs",        "1"};

    QProcess stopped;
    stopped.start(Stempra, common + QStringList{"--out-dir", d + "/out", "--report", d + "/r1"});
    ASSERT_TRUE(stopped.waitForStarted());
    // The report is written whole at the end: the copies show the progress.
    const auto copies = [&] {
        return QDir(d + "/out").entryList({"*.jpg"}, QDir::Files).size() +
               QDir(d + "/out/0").entryList({"*.jpg"}, QDir::Files).size();
    };
    // The program is stopped once at least two copies exist in the output folder or its subfolder
    // 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return copies() >= 2; }, 30000));
    stopped.terminate();
    ASSERT_TRUE(stopped.waitForFinished(30000));
    EXPECT_EQ(stopped.exitStatus(), QProcess::NormalExit);
    // 143 is 128 plus SIGTERM's 15, with a normal exit, so the program catches the signal and ends
    // by itself.
    EXPECT_EQ(stopped.exitCode(), 143);
    EXPECT_TRUE(stopped.readAllStandardError().contains("SIGTERM"));
    // Only whole copies, no temporary file, and each input in the report once.
    const QMap<QString, QByteArray> partial = tree(d + "/out");
    EXPECT_GT(partial.size(), 0);
    // Between 1 and 29 copies, and each one loads as a picture, so the stop left no half-written
    // copy.
    EXPECT_LT(partial.size(), 30);
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        EXPECT_TRUE(it.key().endsWith(".jpg")) << it.key().toStdString();
        EXPECT_TRUE(PictureLoader::load(d + "/out/" + it.key()).ok()) << it.key().toStdString();
    }
    // The report still has a line for each of the 30 inputs, including those never reached.
    EXPECT_EQ(reportLines(d + "/r1").size(), 30);

    QProcess resumed, whole;
    resumed.start(Stempra, common + QStringList{"--out-dir", d + "/out", "--skip-existing",
                                                "--report", d + "/r2"});
    // A full uninterrupted run into a second folder is the reference for the resumed one.
    whole.start(Stempra, common + QStringList{"--out-dir", d + "/whole"});
    ASSERT_TRUE(resumed.waitForFinished(120000) && whole.waitForFinished(120000));
    EXPECT_EQ(resumed.exitCode(), 0) << resumed.readAllStandardError().toStdString();
    EXPECT_EQ(whole.exitCode(), 0);
    // Byte-equal trees show that the copies are deterministic and that the resumed run wrote
    // exactly the missing ones.
    EXPECT_EQ(tree(d + "/out"), tree(d + "/whole"));
    int skipped = 0;
    for (const QJsonObject &line : reportLines(d + "/r2"))
        skipped += line["status"].toString() == "skipped";
    // Each copy left by the stopped run must be skipped, not rewritten.
    EXPECT_EQ(skipped, partial.size());
}

TEST(CommandLineBatch, LinksDevicesAndOddEntriesAreReportedAndNeverWrittenThrough)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    picture(d + "/p/a.jpg", 200, 150, 1);
    picture(d + "/p/b.jpg", 200, 150, 2);
    const QByteArray a = bytesOf(d + "/p/a.jpg"), b = bytesOf(d + "/p/b.jpg");
    const QStringList text = {"--text", "Hi"};

    // A copy's name planted as a link to the source.
    ASSERT_TRUE(QDir().mkpath(d + "/p/sign"));
    // Writing the copy of a.jpg through this link would overwrite a.jpg itself, so the source must
    // keep its bytes while b.jpg is still signed.
    ASSERT_TRUE(QFile::link("../a.jpg", d + "/p/sign/a.jpg"));
    CommandRun o = runArgs(QStringList{"--sign-folder", d + "/p"} + text);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.contains("a.jpg") && o.err.contains("collegamento")) << o.err.toStdString();
    EXPECT_EQ(bytesOf(d + "/p/a.jpg"), a);
    EXPECT_TRUE(QImage(d + "/p/sign/b.jpg").size() == QSize(200, 150));

    // "sign" itself a link to the folder; copies asked into the folder itself.
    ASSERT_TRUE(QDir(d + "/p/sign").removeRecursively());
    // "sign" pointing at "." would put the copies among the sources.
    ASSERT_TRUE(QFile::link(".", d + "/p/sign"));
    o = runArgs(QStringList{"--sign-folder", d + "/p"} + text);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.startsWith(QStringLiteral("\"%1/p/sign\" è un collegamento").arg(d)))
        << o.err.toStdString();
    // The trailing slash must still be recognised as the source folder itself.
    o = runArgs(QStringList{"--sign-folder", d + "/p", "--out-dir", d + "/p/"} + text);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.contains("sopra un'immagine di partenza")) << o.err.toStdString();
    EXPECT_EQ(bytesOf(d + "/p/a.jpg"), a);
    EXPECT_EQ(bytesOf(d + "/p/b.jpg"), b);

    // A FIFO as the one copy to write.
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "/fifo.jpg").constData(), 0600), 0);
    o = runArgs(QStringList{"--sign", d + "/p/a.jpg", "--out", d + "/fifo.jpg"} + text);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.contains("non è un file normale")) << o.err.toStdString();
    // The FIFO must still exist and must not have been replaced by a regular file.
    EXPECT_TRUE(QFileInfo(d + "/fifo.jpg").exists() && !QFileInfo(d + "/fifo.jpg").isFile());

    // Entries named like pictures that are none, and a name that is not UTF-8.
    QFile::remove(d + "/p/sign");
    ASSERT_TRUE(QFile::rename(d + "/fifo.jpg", d + "/p/fifo.jpg"));
    ASSERT_TRUE(QFile::link("nowhere.jpg", d + "/p/broken.jpg"));
    ASSERT_TRUE(QFile::link("loop.jpg", d + "/p/loop.jpg"));
    const QByteArray odd = QFile::encodeName(d) + "/p/x\xE9.jpg";
    // A hard link to a.jpg under a name that is not UTF-8.
    ASSERT_EQ(link(QFile::encodeName(d + "/p/a.jpg").constData(), odd.constData()), 0);
    o = runArgs(QStringList{"--sign-folder", d + "/p"} + text);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    for (const char *reason : {"fifo.jpg\" non è un file normale",
                               "broken.jpg\" è un collegamento "
                               "simbolico interrotto",
                               "loop.jpg\" è un collegamento simbolico "
                               "circolare",
                               "x\\xE9.jpg\" non è UTF-8 valido"})
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(reason))) << reason << o.err.toStdString();
    // Six entries are named like pictures, and only a.jpg and b.jpg are real files, so two of six
    // are signed.
    EXPECT_TRUE(o.out.contains("2 su 6")) << o.out.toStdString();
    unlink(odd.constData()); // a name Qt could not remove
}

TEST(CommandLineBatch, AFileNamedSignIsSaidFirstAndEachPictureGetsThatReason)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    picture(d + "/a.jpg", 200, 150, 1);
    picture(d + "/b.jpg", 200, 150, 2);
    // An empty regular file sits where the default "sign" folder would go.
    QFile sign(d + "/sign");
    ASSERT_TRUE(sign.open(QIODevice::WriteOnly));
    sign.close();
    const CommandRun o = runArgs({"--sign-folder", d});
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    const QStringList lines = o.err.split('\n', Qt::SkipEmptyParts);
    // The problem is said once, then once for each picture with its name, and nothing else.
    ASSERT_EQ(lines.size(), 3) << o.err.toStdString();
    const QString problem = QStringLiteral("\"%1/sign\" esiste ma non è una cartella.").arg(d);
    EXPECT_EQ(lines[0], problem);
    EXPECT_EQ(lines[1], "Errore: a.jpg: " + problem);
    EXPECT_EQ(lines[2], "Errore: b.jpg: " + problem);
}

TEST(CommandLineBatch, ASignatureThatDoesNotShowWholeIsNamedAndExitsWith1)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    picture(d + "/big.jpg", 600, 400, 1);
    picture(d + "/small.jpg", 200, 150, 2);
    // At y 300 the 200x150 picture gets the signature starting below its bottom edge, while the
    // 600x400 one shows it whole.
    const QStringList place = {"--text", "Stempra", "--x", "300", "--y", "300"};
    CommandRun o = runArgs(QStringList{"--sign-folder", d} + place);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_EQ(o.err, "Attenzione: small.jpg: la firma esce dall'immagine\n");
    // A clipped copy is still written, at the picture's size.
    EXPECT_TRUE(QImage(d + "/sign/small.jpg").size() == QSize(200, 150));

    // The summary counts each kind apart: a clipped copy is not a signed one.
    // At y 300, the signature starts below a picture 150 high: clipped.
    const QString m = d + "/mix";
    const struct
    {
        QString name;
        QSize size;       // invalid for a file that is no picture
        bool copyExists;
    } made[] = {{"big.jpg", {600, 400}, false},
                {"small.jpg", {200, 150}, false},
                {"kept.jpg", {600, 400}, true},
                {"broken.jpg", {}, false}};
    int whole = 0, clipped = 0, kept = 0, failed = 0;
    for (const auto &f : made) {
        if (f.size.isValid()) {
            picture(m + "/" + f.name, f.size.width(), f.size.height(), 3);
        } else {
            QFile broken(m + "/" + f.name);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("no picture") > 0);
        }
        if (f.copyExists)
            picture(m + "/sign/" + f.name, 10, 10, 4);
        // The expected counts follow from the table. The existing copy is kept, the non-picture
        // fails, and the rest split by height at 300, giving one of each.
        kept += f.copyExists;
        failed += !f.copyExists && !f.size.isValid();
        clipped += !f.copyExists && f.size.isValid() && f.size.height() <= 300;
        whole += !f.copyExists && f.size.height() > 300;
    }
    // With --skip-existing, the 10x10 copy already in place is left as it was.
    o = runArgs(QStringList{"--sign-folder", m, "--skip-existing"} + place);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_EQ(o.out,
              QStringLiteral("Immagini firmate: %1 su %2, nella cartella \"%3/sign\".\n"
                             "Copie scritte con la firma che esce dall'immagine: %4.\n"
                             "Copie già presenti, lasciate com'erano: %5.\n"
                             "Immagini non firmate: %6.\n")
                  .arg(whole)
                  .arg(std::size(made))
                  .arg(m)
                  .arg(clipped)
                  .arg(kept)
                  .arg(failed));

    o = runArgs(QStringList{"--sign", d + "/small.jpg", "--out", d + "/one.jpg"} + place);
    EXPECT_EQ(o.code, CommandLine::SomeFailed);
    EXPECT_TRUE(o.err.contains("la firma esce dall'immagine")) << o.err.toStdString();
    // A single clipped signing still writes its output but exits with SomeFailed; the next line
    // shows the whole one exits with Done.
    EXPECT_TRUE(QFileInfo(d + "/one.jpg").isFile());
    EXPECT_EQ(runArgs(QStringList{"--sign", d + "/big.jpg", "--out", d + "/two.jpg"} + place).code,
              CommandLine::Done);
}

TEST(CommandLineBatch, AReportThatWouldDestroyAnInputIsRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    picture(d + "/rp/a.jpg", 200, 150, 1);
    QFile list(d + "/l.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QFile::encodeName(d + "/rp/a.jpg") + "\n");
    list.close();
    QFile other(d + "/other.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    // A report path that is a link must be judged by what it points to.
    ASSERT_TRUE(QFile::link(d + "/other.txt", d + "/link.jsonl"));

    const struct
    {
        QStringList arguments;
        QString report;  // must keep its bytes
        QString written; // must not appear
    } cases[] = {
        {{"--sign", d + "/rp/a.jpg", "--out", d + "/f.jpg", "--report", d + "/rp/a.jpg"},
         d + "/rp/a.jpg",
         d + "/f.jpg"},
        {{"--sign-folder", d + "/rp", "--report", d + "/rp/a.jpg"},
         d + "/rp/a.jpg",
         d + "/rp/sign"},
        {{"--files-from", d + "/l.txt", "--out-dir", d + "/o", "--report", d + "/l.txt"},
         d + "/l.txt",
         d + "/o"},
        {{"--sign-folder", d + "/rp", "--report", d + "/link.jsonl"},
         d + "/other.txt",
         d + "/rp/sign"},
    };
    for (const auto &c : cases) {
        const QByteArray before = bytesOf(c.report);
        const CommandRun o = runArgs(c.arguments);
        EXPECT_EQ(o.code, CommandLine::BadUsage) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains("rapporto")) << o.err.toStdString();
        // The report's target keeps its bytes and no output appears, so the check runs before
        // anything is written.
        EXPECT_TRUE(bytesOf(c.report) == before) << c.report.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.written)) << c.written.toStdString();
    }
    // The link itself must not be replaced.
    EXPECT_TRUE(QFileInfo(d + "/link.jsonl").isSymLink());
}

TEST(CommandLineBatch, SigtermStopsTheReadingOfASlowListAndStartsNoFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (int i = 0; i < 5; ++i)
        picture(d + QStringLiteral("/in/p%1.jpg").arg(i), 200, 150, i);
    const QByteArray fifo = QFile::encodeName(d + "/list");
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);

    QProcess program;
    program.start(Stempra, {"--files-from", d + "/list", "--out-dir", d + "/out"});
    ASSERT_TRUE(program.waitForStarted());
    // Opened without blocking, so that a program that never reads fails the
    // test instead of hanging it.
    int writer = -1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (writer = open(fifo.constData(), O_WRONLY | O_NONBLOCK)) >= 0; }, 10000));
    const auto name = [&](int i) {
        return QFile::encodeName(d) + "/in/p" + QByteArray::number(i) + ".jpg\n";
    };
    for (int i = 0; i < 2; ++i)
        ASSERT_GT(write(writer, name(i).constData(), size_t(name(i).size())), 0);
    // Gives the program time to read the two names before it is stopped.
    QTest::qWait(300);
    program.terminate();
    // A run that already ended has closed the list: the writes may then fail,
    // which must not kill the test with SIGPIPE.
    const auto oldPipe = signal(SIGPIPE, SIG_IGN);
    for (int i = 2; i < 5; ++i)
        (void)!write(writer, name(i).constData(), size_t(name(i).size()));
    signal(SIGPIPE, oldPipe);

    // The list is still open: only the signal can end the run.
    const bool ended = program.waitForFinished(10000);
    close(writer);
    // Closing the writer lets a run that waits for the end of the list finish, so a failing
    // program does not hang the test.
    ASSERT_TRUE(ended || program.waitForFinished(60000));
    EXPECT_TRUE(ended) << "the run waited for the end of the list";
    EXPECT_EQ(program.exitCode(), 143);
    EXPECT_TRUE(program.readAllStandardError().contains("SIGTERM"));
    // The names already read must not start any copy, so the output folder stays empty or absent.
    EXPECT_EQ(tree(d + "/out").size(), 0);
}
