/*
 * Runs the program without a window. exec copies the raw arguments, picks a Qt platform that can
 * draw text without a screen and starts a QGuiApplication. run parses the options, answers help
 * and version itself and hands the signing jobs to sign. sign builds the batch signer's options,
 * makes the checks that can refuse a run, collects the pictures from a single file, a list or a
 * folder, and drives the signer while StopSignals turns a received signal into a stop. Each file
 * gets a line in a RunReport and the summary goes to the streams; the exit code is Done, BadUsage,
 * SomeFailed or 128 plus the signal number.
 */
#include "cli/CommandLine.h"

#include "cli/ProgressLine.h"
#include "cli/RunReport.h"
#include "photo/InFlightFiles.h"
#include "platform/StopSignals.h"
#include "signing/BatchSigner.h"
#include "signing/OutputCheck.h"
#include "signing/PictureListing.h"
#include "signing/SignatureLogo.h"
#include "texts/BatchSummary.h"
#include "texts/ProblemText.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Request = CommandLineOptions::Request;
using Job = Request::Job;

// Pending falls through to "skipped" together with Skipped, so a file that a stop left untouched
// is reported as skipped.
const char *statusName(BatchSigner::Status status)
{
    switch (status) {
    case BatchSigner::Status::Signed:
        return "signed";
    case BatchSigner::Status::Clipped:
        return "clipped";
    case BatchSigner::Status::Failed:
        return "failed";
    case BatchSigner::Status::Skipped:
    case BatchSigner::Status::Pending:
        break;
    }
    return "skipped";
}

// Outcome of readList. Failed also covers a failed open. Paths read before a read error or a stop
// are still appended.
enum class ListRead
{
    Done,
    Failed,
    Stopped
};

// One path per line; names that are not valid UTF-8 are kept, marked. Read
// as it comes, with the event loop running, so that a list fed slowly
// through a pipe never keeps a stop waiting.
ListRead readList(const QString &path, const StopSignals &stop, QStringList *paths)
{
    // "-" means standard input, which is read but never closed here.
    const bool standardInput = path == QStringLiteral("-");
    // Without O_NONBLOCK a FIFO would hold the open itself until a writer came.
    const int fd = standardInput ? fileno(stdin)
                                 : ::open(QFile::encodeName(path).constData(),
                                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A failed open returns before parsing, so nothing is appended to paths.
    if (fd < 0)
        return ListRead::Failed;
    QByteArray bytes;
    ListRead result = ListRead::Done;
    // A stop received beforehand skips the reading. The descriptor is still closed, and nothing is
    // appended because bytes stays empty.
    if (stop.received() != 0) {
        result = ListRead::Stopped;
    } else {
        QEventLoop loop;
        QSocketNotifier notifier(fd, QSocketNotifier::Read);
        // One read per wake-up: it cannot block, even on a blocking descriptor.
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            // At most 64 KiB per wake-up; a longer list takes several notifications.
            char buffer[64 * 1024];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // Data is kept, and the loop waits for the next wake-up.
            if (n > 0) {
                bytes.append(buffer, n);
                return;
            }
            // EAGAIN on the non-blocking descriptor and an interrupted read are not an end, so the
            // loop waits for the next notification.
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            // Zero bytes is end of file and leaves the result Done; any other error sets Failed.
            // Either way the loop stops.
            if (n < 0)
                result = ListRead::Failed;
            loop.quit();
        });
        // A stop arriving mid-read ends the loop at once; the lines already read are still
        // returned.
        QObject::connect(&stop, &StopSignals::stopRequested, &loop, [&] {
            result = ListRead::Stopped;
            loop.quit();
        });
        // Runs until end of file, a read error or a stop.
        loop.exec();
    }
    if (!standardInput)
        ::close(fd);
    // Splits on "\n", drops a trailing "\r" and skips empty lines. For example,
    // "a.jpg\r\n\r\nb.jpg\n" splits into "a.jpg\r", "\r", "b.jpg" and "", which yields two paths.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            *paths << CommandLineOptions::nameFromBytes(line);
    }
    return result;
}

// Only called with a received stop number; any number other than SIGINT is named SIGTERM.
QString signalName(int number)
{
    return number == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM");
}

} // namespace

// Scans every argument after the program name. Only one that begins with "-" and that
// CommandLineOptions knows makes it true, so bare file names alone give false.
bool CommandLine::requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('-')) && CommandLineOptions::find(argument))
            return true;
    }
    return false;
}

int CommandLine::exec(int argc, char **argv)
{
    // Read before the application object, which would take Qt's own options
    // out of the list even where they are the value of one of ours.
    QStringList arguments;
    // argv[0], the program name, is skipped. Each argument goes through the same byte conversion
    // as the lines of a list file.
    for (int i = 1; i < argc; ++i)
        arguments << CommandLineOptions::nameFromBytes(argv[i]);

    // Text drawing needs the fonts of a GUI application, not a screen. An X
    // display that is gone (a closed remote session) falls back to none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM",
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb;offscreen");
    // Standard error carries our own messages only: without a session Qt
    // warns about the runtime folder, sound and the like, which a script
    // would take for a failure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Created after the platform choice above, which Qt reads when the application object starts.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("stempra"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The progress line is drawn only when standard error is a terminal, so redirected output gets
    // no redrawn lines.
    return run(arguments, out, err, isatty(fileno(stderr)) != 0);
}

// Works only on the given streams and flag. An unparsable request gives BadUsage, help and version
// give Done, and the signing jobs return whatever sign returns.
int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err,
                     bool progressLine)
{
    Request request;
    QString error;
    if (!CommandLineOptions::parse(arguments, &request, &error)) {
        err << QStringLiteral("stempra: ") << error << Qt::endl
            << tr("Usare --help per l'elenco delle opzioni.") << Qt::endl;
        return BadUsage;
    }
    switch (request.job) {
    case Job::Help:
        out << CommandLineOptions::usage() << Qt::flush;
        return Done;
    case Job::Version:
        out << QStringLiteral("stempra %1").arg(QStringLiteral(STEMPRA_VERSION)) << Qt::endl;
        return Done;
    case Job::SignFolder:
    case Job::SignOne:
    case Job::SignFiles:
        return sign(request, out, err, progressLine);
    // None, like any job not listed in the switch, ends as BadUsage.
    case Job::None:
        break;
    }
    return BadUsage;
}

// Runs in three phases. First come the checks that can refuse the run before any copy is written:
// the logo, the report's folder and the report's path. Then the signing itself, fed through
// BatchSigner's fileDone. Last come the summary messages and the exit code.
int CommandLine::sign(const Request &request, QTextStream &standardOut, QTextStream &err,
                      bool progressLine)
{
    // With the report on standard output, the summary goes with the other
    // messages so that the report stays plain JSON lines.
    QTextStream &out = request.report == QStringLiteral("-") ? err : standardOut;
    // From the start: a signal while the list is read also stops.
    StopSignals stopSignals(&InFlightFiles::removeAll);
    // The signer lives for the whole function, because addToReport and the summary read its items,
    // statuses and counts after the run.
    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = request.settings;
    options.quality = request.quality;
    options.placement = request.placement;
    options.workers = request.jobs;
    options.outputFolder = request.outDir;
    options.choice.recursive = request.recursive;
    options.choice.jpeg = request.jpeg;
    options.choice.formats = request.formats;
    options.skipExisting = request.skipExisting;
    options.metadata = request.metadata;
    options.faithful = request.faithful;
    options.resize = request.resize;
    options.namePattern = request.namePattern;
    // The logo is read once, and a bad one stops the run before anything is written.
    if (const Problem logo = SignatureLogo::attach(options.settings)) {
        err << QStringLiteral("stempra: ") << ProblemText::sentence(logo) << Qt::endl;
        return BadUsage;
    }

    // Only a named file counts here. An empty value and "-" skip both the folder check and the
    // overwrite check below.
    const bool reportToFile = !request.report.isEmpty() && request.report != QStringLiteral("-");
    if (reportToFile) {
        const QFileInfo report(request.report);
        // The report's folder must exist and be writable by this process (access with W_OK).
        // Otherwise the run ends with SomeFailed before any picture is read.
        if (!QFileInfo(report.absolutePath()).isDir() ||
            access(QFile::encodeName(report.absolutePath()).constData(), W_OK) != 0) {
            err << tr("Errore: impossibile scrivere il rapporto \"%1\".")
                       .arg(QDir::toNativeSeparators(request.report))
                << Qt::endl;
            return SomeFailed;
        }
    }

    // readFiles collects the device and inode of every input, so that the report check below can
    // compare the report path against them.
    QList<PictureListing::Item> items;
    OutputCheck::Identities readFiles;
    // A single file gives one item, from input to output.
    if (request.job == Job::SignOne) {
        items << PictureListing::single(request.input, request.output);
    } else if (request.job == Job::SignFiles) {
        QStringList paths = request.inputs;
        if (!request.filesFrom.isEmpty()) {
            // The list file itself is added too; "-" is looked up through /dev/stdin.
            readFiles += OutputCheck::identitiesOf({request.filesFrom == QStringLiteral("-")
                                                        ? QStringLiteral("/dev/stdin")
                                                        : request.filesFrom});
            // A stopped read is not an error. The paths read so far are kept, and the stop is
            // handled below before any signing starts.
            if (readList(request.filesFrom, stopSignals, &paths) == ListRead::Failed) {
                err << tr("Impossibile leggere l'elenco dei file \"%1\".")
                           .arg(QDir::toNativeSeparators(request.filesFrom))
                    << Qt::endl;
                return SomeFailed;
            }
        }
        // No paths and no stop means nothing to do. With a stop, the empty run goes on to report
        // the interruption, as 0 of 0, with exit code 128 plus the signal.
        if (paths.isEmpty() && stopSignals.received() == 0) {
            err << tr("Nessuna immagine da firmare nell'elenco.") << Qt::endl;
            return SomeFailed;
        }
        items = PictureListing::fromPaths(paths, request.outDir);
    } else if (reportToFile && QFileInfo(request.report).isFile()) {
        // Only a report over an existing file could hit a picture: list the
        // folder for it then, as the signer will.
        const QString output = request.outDir.isEmpty()
                                   ? PictureListing::joined(request.input, QStringLiteral("sign"))
                                   : request.outDir;
        QList<PictureListing::Item> listed;
        Problem ignored;
        // Listing problems are ignored here; only the identities of the listed files are wanted.
        PictureListing::listFolder(request.input, output, options.choice, &listed, &ignored);
        for (const PictureListing::Item &item : listed)
            if (item.inode != 0)
                readFiles.insert({item.device, item.inode});
    }
    // An inode of 0 marks an item with no known identity, which is left out of the comparison.
    for (const PictureListing::Item &item : items)
        if (item.inode != 0)
            readFiles.insert({item.device, item.inode});
    // Only a report file is checked; without one, the empty Problem lets the run go on. A refusal
    // is treated as a usage error.
    if (const Problem refused = reportToFile ? OutputCheck::check(request.report, readFiles, false,
                                                                  OutputCheck::Kind::Report)
                                             : Problem()) {
        err << QStringLiteral("stempra: ") << ProblemText::sentence(refused) << Qt::endl;
        return BadUsage;
    }
    RunReport report(request.report);

    // A stop that came before the first file starts none.
    QCoreApplication::processEvents();
    // processEvents delivers a signal that arrived during the checks. Every item is then reported
    // as skipped, and the exit code is 128 plus the signal number, for example 128 + 2 = 130 for
    // SIGINT.
    if (const int number = stopSignals.received(); number != 0) {
        for (const PictureListing::Item &item : items)
            report.add(PictureListing::shown(item.source), PictureListing::shown(item.output),
                       "skipped", tr("firma interrotta"), 0);
        if (const Problem failed = report.finish())
            err << ProblemText::sentence(failed) << Qt::endl;
        // No file was started, so both counts are the whole list, for example "3 immagini su 3".
        err << tr("Firma interrotta (%1): %2 immagini su %3 non sono state iniziate.")
                   .arg(signalName(number))
                   .arg(items.size())
                   .arg(items.size())
            << Qt::endl;
        return 128 + number;
    }

    // A folder job lets the signer list the folder itself; the other jobs pass the items built
    // above.
    const Problem problem = request.job == Job::SignFolder ? signer.start(request.input, options)
                                                           : signer.start(items, options);
    if (problem) {
        err << ProblemText::sentence(problem) << Qt::endl;
        // Two copies by one name: the names asked for, not a file, are at fault.
        return problem.code == Problem::Code::SameCopyName ? BadUsage : SomeFailed;
    }

    // From here on, stops reach the signer through the connection. The check right after catches a
    // stop that came between processEvents and the connection.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &signer, &BatchSigner::requestStop);
    if (stopSignals.received() != 0)
        signer.requestStop();
    // ProgressLine writes on err, which keeps standard output for the summary or the report.
    ProgressLine progress(err);
    // Writes one report line per file. A Pending file, never reached because of a stop, gets
    // "firma interrotta"; any other file gets the signer's reason and its time in milliseconds.
    const auto addToReport = [&](int index) {
        const PictureListing::Item &item = signer.items().at(index);
        const BatchSigner::Status status = signer.status(index);
        report.add(PictureListing::shown(item.source), PictureListing::shown(item.output),
                   statusName(status),
                   status == BatchSigner::Status::Pending ? tr("firma interrotta")
                                                          : BatchSummary::reason(signer, index),
                   signer.milliseconds(index));
    };
    // For each finished file, the line shows index + 1 over fileCount, for example 3 of 10 for
    // index 2.
    QObject::connect(&signer, &BatchSigner::fileDone, &signer, [&](int index) {
        addToReport(index);
        if (progressLine)
            progress.show(index + 1, signer.fileCount());
    });
    signer.waitForFinished();
    // The progress line is erased before any message is written to err.
    progress.clear();
    for (const QString &note : BatchSummary::notes(signer))
        err << note << Qt::endl;
    // Files from doneCount to fileCount - 1 are added here. With a stop, the report therefore
    // still has a line for every file listed.
    for (int i = signer.doneCount(); i < signer.fileCount(); ++i)
        addToReport(i);
    // The report is finished before the summary. A failure here is told at the end and makes the
    // exit code SomeFailed.
    const Problem reportFailed = report.finish();

    // A single file gets a one-line answer chosen by its status: an error, a saved copy (with a
    // warning first when it is clipped), or a file left as it was.
    if (request.job == Job::SignOne) {
        if (signer.status(0) == BatchSigner::Status::Failed) {
            err << tr("Errore: ") << BatchSummary::reason(signer, 0) << Qt::endl;
        } else if (signer.writtenCount() == 1) {
            if (signer.status(0) == BatchSigner::Status::Clipped)
                err << tr("Attenzione: %1: %2")
                           .arg(signer.fileNames().first(), BatchSummary::reason(signer, 0))
                    << Qt::endl;
            out << tr("Immagine firmata salvata in \"%1\".")
                       .arg(QDir::toNativeSeparators(request.output))
                << Qt::endl;
        } else if (signer.status(0) == BatchSigner::Status::Skipped) {
            out << tr("Il file \"%1\" esiste già: lasciato com'era.")
                       .arg(QDir::toNativeSeparators(request.output))
                << Qt::endl;
        }
    } else {
        const QList<BatchSigner::Failure> failed = signer.failures();
        // The output folder's problem is printed only when at least one file failed.
        if (signer.outputProblem() && !failed.isEmpty())
            err << ProblemText::sentence(signer.outputProblem()) << Qt::endl;
        for (const BatchSigner::Failure &f : failed)
            err << tr("Errore: %1: %2").arg(f.fileName, BatchSummary::reason(f)) << Qt::endl;
        for (const BatchSigner::Failure &f : signer.clipped())
            err << tr("Attenzione: %1: %2").arg(f.fileName, BatchSummary::reason(f)) << Qt::endl;
        // Only copies with the whole signature count as signed; the others
        // are counted apart, so that the numbers add up to the files listed.
        out << tr("Immagini firmate: %1 su %2, nella cartella \"%3\".")
                   .arg(signer.count(BatchSigner::Status::Signed))
                   .arg(signer.fileCount())
                   .arg(QDir::toNativeSeparators(signer.outputFolder()))
            << Qt::endl;
        // Each extra count gets its own line only when it is above zero.
        if (const int cut = signer.count(BatchSigner::Status::Clipped); cut > 0)
            out << tr("Copie scritte con la firma che esce dall'immagine: %1.").arg(cut)
                << Qt::endl;
        if (const int kept = signer.count(BatchSigner::Status::Skipped); kept > 0)
            out << tr("Copie già presenti, lasciate com'erano: %1.").arg(kept) << Qt::endl;
        if (const int lost = signer.count(BatchSigner::Status::Failed); lost > 0)
            out << tr("Immagini non firmate: %1.").arg(lost) << Qt::endl;
    }
    // Said, but not a failure: the copy was written with what could be kept.
    for (const BatchSigner::Failure &w : signer.warnings())
        err << tr("Attenzione: ") << BatchSummary::reason(w) << Qt::endl;
    // Missing fields are printed through ProblemText, after the per-file warnings.
    for (const BatchSigner::Failure &w : signer.missingFields())
        err << tr("Attenzione: ") << ProblemText::sentence(w.problem) << Qt::endl;
    if (reportFailed)
        err << ProblemText::sentence(reportFailed) << Qt::endl;
    // A stop takes priority over the other outcomes. The unstarted count is fileCount minus
    // doneCount, for example 10 - 4 = 6 of 10, and the exit code is 128 plus the signal number.
    if (const int number = stopSignals.received(); number != 0) {
        err << tr("Firma interrotta (%1): %2 immagini su %3 non sono state iniziate.")
                   .arg(signalName(number))
                   .arg(signer.fileCount() - signer.doneCount())
                   .arg(signer.fileCount())
            << Qt::endl;
        return 128 + number;
    }
    // Done only with no failures, no clipped copies and a report written without problems; skipped
    // copies do not count against it.
    const bool whole = signer.failures().isEmpty() && signer.clipped().isEmpty() && !reportFailed;
    return whole ? Done : SomeFailed;
}
