/*
 * Carries a termination signal from the handler to the event loop as one byte in a pipe: a socket
 * notifier watches the read end and ReadPipe emits what arrives. The handler and the object share
 * static state, so the constructor opens the pipe before it installs a handler, and the destructor
 * takes the handlers out before it closes the pipe. Outside Unix the members do nothing.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace flickshelf {

#ifdef Q_OS_UNIX
namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler reaches nothing but what static storage holds: the pipe's two ends and the
// first signal seen.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t firstSignal = 0;

extern "C" void OnTerminationSignal(int signalNumber) {
    if (firstSignal != 0) {
        // A second SIGINT (2) ends the process with status 130. _exit may be called from a
        // handler; exit may not, since it runs atexit functions and destructors.
        _exit(TerminationSignals::ExitStatusFor(signalNumber));  // asked again while ending
    }
    firstSignal = signalNumber;
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool WasIgnoredAtStart(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    Q_ASSERT(pipeEnds[0] < 0);
    // Non-blocking, so that ReadPipe's loop ends on an empty pipe and the handler cannot hang on a
    // full one. Close-on-exec keeps both ends out of started programs.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("no pipe for the termination signals: they end the program without saving");
        return;
    }
    firstSignal = 0;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
    for (const int signalNumber : kHandledSignals) {
        if (WasIgnoredAtStart(signalNumber)) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (pipeEnds[0] < 0) {
        return;
    }
    for (const int signalNumber : kHandledSignals) {
        struct sigaction current {};
        // A signal left ignored by the constructor, or given another handler since, is not
        // touched.
        if (sigaction(signalNumber, nullptr, &current) == 0 &&
            current.sa_handler == OnTerminationSignal) {
            signal(signalNumber, SIG_DFL);
        }
    }
    // The notifier goes first because it still watches the descriptor closed next.
    notifier_.reset();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::ReadPipe() {
    unsigned char byte = 0;
    while (read(pipeEnds[0], &byte, 1) == 1) {
        emit Received(byte);
    }
}

#else

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::ReadPipe() {}

#endif

}  // namespace flickshelf
