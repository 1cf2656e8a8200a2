/*
 * Checks the main window's update-check menu action against a local HTTP server and a scripted
 * network state. When online, the action makes one request and stays disabled while it runs. It
 * re-enables afterwards and shows one information message naming the host. When offline, it makes
 * no request and shows only an error message.
 */
#include "LoopbackHttpServer.h"
#include "MainWindowFixture.h"
#include "ScriptedNetworkState.h"
#include "update/UpdateCheck.h"

#include <QTimer>

using namespace std::chrono_literals;

using UpdateCheckMenu = MainWindowFixture;

TEST_F(UpdateCheckMenu, TheMenuItemRunsTheCheckAndWaitsForIt)
{
    make();
    LoopbackHttpServer server;
    // This is the body the server answers with; the test expects the check to report a newer
    // version on it.
    server.body = "302";
    ScriptedNetworkState network;
    form->updateCheck()->setNetworkState(network);
    form->updateCheck()->setHost(server.host());
    // The timeout bounds how long the check can wait on the server.
    form->updateCheck()->setTimeout(5s);
    // Messages from start-up are dropped, so only the check's own message is counted.
    dialogs.messages.clear();

    bool enabledMeanwhile = true;
    // Runs while the request is on its way.
    QObject::connect(&server, &QTcpServer::newConnection, &server,
                     [&] { enabledMeanwhile = ui().actionCheckUpdates->isEnabled(); });
    ui().actionCheckUpdates->trigger();

    // The counts are read right after trigger returns, which shows the action waits for the check
    // to finish.
    EXPECT_EQ(server.connections, 1);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(ui().actionCheckUpdates->isEnabled());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.messages[0].text,
              "E' presente una nuova versione di questo programma sul sito\n" + server.host());
}

TEST_F(UpdateCheckMenu, OfflineTheMenuItemOnlyComplains)
{
    make();
    LoopbackHttpServer server;
    ScriptedNetworkState network;
    network.answer = NetworkState::Reach::Offline;
    form->updateCheck()->setNetworkState(network);
    form->updateCheck()->setHost(server.host());
    dialogs.messages.clear();

    ui().actionCheckUpdates->trigger();

    // When offline, no request is made at all.
    EXPECT_EQ(server.connections, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.messages[0].text, "Non sei collegato ad Internet!");
}
