/*
 * Drives UpdateCheck end to end against a LoopbackHttpServer, with ScriptedDialogs recording each
 * message and ScriptedNetworkState deciding whether the machine counts as online. Each check
 * finishes inside run(), so checkWith can set the version file's body, run once and read back the
 * single message shown. The tests cover how the fetched number is compared and the wording for
 * each way the fetch can fail. They also cover the offline short cut, refusing a second run while
 * one is active, and the owner window or the check itself being destroyed while run() is still
 * waiting.
 */
#include "update/UpdateCheck.h"
#include "LoopbackHttpServer.h"
#include "ScriptedNetworkState.h"
#include "StandIns.h"

#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString NoNewVersion = QStringLiteral("Per ora, non esiste una nuova versione");

class UpdateCheckTest : public ::testing::Test
{
protected:
    // check is given the dialogs and network members, which are constructed first because they are
    // declared above it; the host names the loopback server with its port, and 2 s keeps failing
    // tests short.
    UpdateCheckTest() : check(dialogs, network)
    {
        check.setHost(server.host());
        check.setTimeout(2s);
    }

    // Runs one check against a version file holding body; returns the only
    // message shown.
    ScriptedDialogs::Message checkWith(const QByteArray &body)
    {
        server.body = body;
        dialogs.messages.clear();
        check.run(nullptr);
        EXPECT_EQ(dialogs.messages.size(), 1) << body.toStdString();
        // value(0, ...) returns an Error message with empty text when nothing was shown, so a
        // missing message fails the caller's comparisons instead of indexing out of range.
        return dialogs.messages.value(0, {Dialogs::Icon::Error, QString()});
    }

    LoopbackHttpServer server;
    ScriptedDialogs dialogs;
    ScriptedNetworkState network;
    UpdateCheck check;
};

} // namespace

TEST_F(UpdateCheckTest, AHigherVersionNamesTheSiteOnTheSecondLine)
{
    // All four bodies read as newer: leading blanks and line breaks are skipped, "3 0 5" reads
    // 305, and "&H12E" is hexadecimal 302.
    for (const QByteArray &body : {QByteArray("302"), QByteArray(" 305\r\nnuove funzioni"),
                                   QByteArray("3 0 5"), QByteArray("&H12E")}) {
        const auto message = checkWith(body);
        EXPECT_EQ(message.icon, Dialogs::Icon::Information);
        const QStringList lines = message.text.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << body.toStdString();
        EXPECT_EQ(lines[0], "E' presente una nuova versione di questo programma sul sito");
        EXPECT_EQ(lines[1], server.host());
    }
    EXPECT_EQ(server.requestLine(), "GET /signvers.txt HTTP/1.1");
    EXPECT_EQ(server.header("User-Agent"), "Stempra");
}

TEST_F(UpdateCheckTest, OurOwnOrAnOlderVersionIsNoNews)
{
    // None of these counts as newer: 301 and 301.0 are not above the installed version while 302
    // is, 3.02 and 0 are lower, and an empty body or one starting with a word reads as 0.
    for (const QByteArray &body :
         {QByteArray("301"), QByteArray("0"), QByteArray("3.02"), QByteArray(""),
          QByteArray("versione 999"), QByteArray("301.0")}) {
        const auto message = checkWith(body);
        EXPECT_EQ(message.icon, Dialogs::Icon::Information);
        EXPECT_EQ(message.text, NoNewVersion) << body.toStdString();
    }
}

TEST_F(UpdateCheckTest, AFetchThatFailsSaysTheCheckCouldNotBeDoneAndWhy)
{
    const QString failed = QStringLiteral("Impossibile controllare gli aggiornamenti: ");
    server.status = "404 Not Found";
    // The body "302" would announce a new version, so this shows that an HTTP error status wins
    // over the body that comes with it.
    auto message = checkWith("302");
    EXPECT_EQ(message.icon, Dialogs::Icon::Error);
    EXPECT_EQ(message.text, failed + "il server ha risposto con l'errore HTTP 404.");

    LoopbackHttpServer silent;
    silent.silent = true;
    // A second, silent server gives the timeout wording; exactly one connection shows the check
    // does not retry.
    check.setHost(silent.host());
    check.setTimeout(200ms);
    EXPECT_EQ(checkWith("302").text, failed + "il server non ha risposto in tempo.");
    EXPECT_EQ(silent.connections, 1);

    // The address is read before close, so the check is pointed at a port nobody listens on any
    // more, giving the refused-connection wording.
    const QString host = server.host();
    server.close();
    check.setHost(host);
    EXPECT_EQ(checkWith("302").text, failed + "il server ha rifiutato la connessione.");

    // The .invalid domain never resolves, so this gives the host-not-found wording, which quotes
    // the host name.
    check.setHost(QStringLiteral("nessuno.invalid"));
    message = checkWith("302");
    EXPECT_EQ(message.text, failed + "il server \"nessuno.invalid\" non è stato trovato.");
    EXPECT_EQ(message.icon, Dialogs::Icon::Error);
}

TEST_F(UpdateCheckTest, OfflineSaysSoAndFetchesNothing)
{
    network.answer = NetworkState::Reach::Offline;
    const auto message = checkWith("302");
    EXPECT_EQ(message.icon, Dialogs::Icon::Error);
    EXPECT_EQ(message.text, "Non sei collegato ad Internet!");
    // When the network state says offline, the message is shown without any connection to the
    // server.
    EXPECT_EQ(server.connections, 0);
}

TEST_F(UpdateCheckTest, AnUndecidedNetworkStateStillTries)
{
    network.answer = NetworkState::Reach::Unknown;
    // Unknown reachability is treated like online: the fetch happens and the message's second line
    // is the host.
    EXPECT_EQ(checkWith("302").text.section(u'\n', 1), server.host());
    EXPECT_EQ(server.connections, 1);
}

TEST_F(UpdateCheckTest, ASecondCheckCannotStartWhileOneRuns)
{
    server.silent = true;
    check.setTimeout(500ms);
    QSignalSpy running(&check, &UpdateCheck::runningChanged);
    bool sawRunning = false;
    // The timer fires 100 ms into the first run, while run() still waits on the silent server, so
    // it sees isRunning() true and its nested run() must return without fetching or showing
    // anything.
    QTimer::singleShot(100ms, [&] {
        sawRunning = check.isRunning();
        check.run(nullptr);
    });
    check.run(nullptr);
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(check.isRunning());
    EXPECT_EQ(server.connections, 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              "Impossibile controllare gli aggiornamenti: il server non ha risposto in tempo.");
    // runningChanged fires once with true at the start and once with false at the end; the refused
    // nested run emits nothing.
    ASSERT_EQ(running.size(), 2);
    EXPECT_TRUE(running[0][0].toBool());
    EXPECT_FALSE(running[1][0].toBool());
}

TEST_F(UpdateCheckTest, AWindowClosedForGoodDuringTheCheckGetsNoMessage)
{
    server.silent = true;
    check.setTimeout(500ms);
    auto owner = std::make_unique<QWidget>();
    // The owner widget is destroyed while run() waits; the check must then show no message and
    // still end up not running.
    QTimer::singleShot(100ms, [&] { owner.reset(); });
    check.run(owner.get());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(check.isRunning());
}

TEST_F(UpdateCheckTest, TheCheckMayBeDestroyedUnderItself)
{
    server.silent = true;
    auto owned = std::make_unique<UpdateCheck>(dialogs, network);
    owned->setHost(server.host());
    owned->setTimeout(500ms);
    // Resetting the pointer deletes the check from inside its own run(); the test passes only if
    // run() returns without touching the deleted object, and the cleared pointer confirms the
    // deletion happened.
    QTimer::singleShot(100ms, [&] { owned.reset(); });
    owned->run(nullptr);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(UpdateCheckHost, TheEnvironmentNamesTheServer)
{
    // The variable's previous value is saved and restored at the end, telling an unset variable
    // (null) from an empty one, so other tests see the same environment.
    const QByteArray saved = qgetenv("STEMPRA_UPDATE_HOST");
    qunsetenv("STEMPRA_UPDATE_HOST");
    EXPECT_EQ(UpdateCheck::configuredHost(), "www.stempra.example");
    // Surrounding blanks are trimmed; an empty value falls back to the default host just like an
    // unset one.
    qputenv("STEMPRA_UPDATE_HOST", " versions.example.com:8080 ");
    EXPECT_EQ(UpdateCheck::configuredHost(), "versions.example.com:8080");
    qputenv("STEMPRA_UPDATE_HOST", "");
    EXPECT_EQ(UpdateCheck::configuredHost(), "www.stempra.example");
    if (saved.isNull())
        qunsetenv("STEMPRA_UPDATE_HOST");
    else
        qputenv("STEMPRA_UPDATE_HOST", saved);
}
