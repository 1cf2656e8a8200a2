/*
 * Installs SIGINT and SIGTERM handlers that write the signal number as one byte into a
 * non-blocking pipe. A socket notifier on the read end wakes the event loop, and stopRequested is
 * emitted once. The handler and the object share file-scope state.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};
volatile sig_atomic_t caught = 0;
void (*volatile quitCleanup)() = nullptr;
struct sigaction previousInt, previousTerm;

void onSignal(int number)
{
    if (caught != 0) {
        // Asked twice: no more waiting for the files in flight.
        if (quitCleanup)
            quitCleanup();
        // The exit status is 128 plus the signal number, so a second SIGINT (2) exits with 130.
        _exit(128 + number);
    }
    caught = number;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The write may change errno under the interrupted code, so errno is saved and restored.
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(void (*cleanup)(), QObject *parent) : QObject(parent)
{
    quitCleanup = cleanup;
    // If the pipe fails, no handler is installed and m_notifier stays null, so the destructor does
    // nothing.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    caught = 0;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    m_notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    delete m_notifier;
    close(pipeFds[0]);
    close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void StopSignals::readPipe()
{
    unsigned char byte = 0;
    // Drains every queued byte, since the non-blocking read fails once the pipe is empty. Only the
    // first signal is recorded and emitted.
    while (read(pipeFds[0], &byte, 1) == 1) {
        if (m_received == 0) {
            m_received = byte;
            emit stopRequested(byte);
        }
    }
}
