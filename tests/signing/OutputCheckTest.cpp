/*
 * Checks how OutputCheck::check judges a target path for a copy or a report, against the
 * identities of the source files. The test builds a folder with a source, a hard link and symbolic
 * links to it and to another file, a dangling link, a FIFO and a folder. It then walks a table of
 * expected codes for both kinds, and of whether the target exists. A device path ends the test.
 */
#include "signing/OutputCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Code = Problem::Code;
using OutputCheck::Kind;

TEST(OutputCheck, RefusesSourcesLinksAndSpecialFilesForCopiesAndReports)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash lets names be appended directly.
    const QString d = dir.path() + QLatin1Char('/');
    for (const char *name : {"source.jpg", "other.jpg"}) {
        QFile f(d + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const auto path = [&d](const char *name) { return QFile::encodeName(d + QLatin1String(name)); };
    // Another name for the source: the same file whatever it is called.
    ASSERT_EQ(link(path("source.jpg"), path("hard.jpg")), 0);
    ASSERT_EQ(symlink(path("other.jpg"), path("to-other.jpg")), 0);
    ASSERT_EQ(symlink(path("source.jpg"), path("to-source.jpg")), 0);
    ASSERT_EQ(symlink(path("nowhere.jpg"), path("dangling.jpg")), 0);
    ASSERT_EQ(mkfifo(path("fifo.jpg"), 0600), 0);
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("folder.jpg")));
    // Holds the identities of source.jpg only; other.jpg is not a source.
    const OutputCheck::Identities sources = OutputCheck::identitiesOf({d + "source.jpg"});

    struct Case
    {
        const char *name;
        // Whether the target may be a symbolic link; such cases show as "(named)" in the trace. A
        // link to the source is refused either way.
        bool mayBeLink;
        Code copy;
        Code report;
        bool exists;
    };
    const Case cases[] = {
        {"new.jpg", false, Code::None, Code::None, false},
        {"other.jpg", false, Code::None, Code::None, true},
        {"source.jpg", true, Code::CopyOverSource, Code::ReportOverSource, false},
        {"hard.jpg", false, Code::CopyOverSource, Code::ReportOverSource, false},
        {"to-other.jpg", false, Code::CopyIsLink, Code::ReportIsLink, false},
        {"to-other.jpg", true, Code::None, Code::None, true},
        {"to-source.jpg", true, Code::CopyOverSource, Code::ReportOverSource, false},
        {"dangling.jpg", true, Code::CopyNotARegularFile, Code::ReportNotARegularFile, false},
        {"fifo.jpg", true, Code::CopyNotARegularFile, Code::ReportNotARegularFile, false},
        {"folder.jpg", true, Code::CopyNotARegularFile, Code::ReportNotARegularFile, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mayBeLink ? " (named)" : ""));
        const QString target = d + QLatin1String(c.name);
        // Starts opposite to the expected value, so the check must set it.
        bool exists = !c.exists;
        const Problem copy = OutputCheck::check(target, sources, c.mayBeLink, Kind::Copy, &exists);
        EXPECT_EQ(copy.code, c.copy);
        EXPECT_EQ(exists, c.exists);
        // The refused path is reported exactly as given, even when it is a link.
        if (copy) {
            EXPECT_EQ(copy.file, target);
        }
        // The report kind gives the matching Report code for every case, with no exists output.
        EXPECT_EQ(OutputCheck::check(target, sources, c.mayBeLink, Kind::Report).code, c.report);
    }
    // A device is no place for a copy either.
    EXPECT_EQ(OutputCheck::check(QStringLiteral("/dev/null"), sources, true).code,
              Code::CopyNotARegularFile);
}

} // namespace
