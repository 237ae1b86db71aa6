#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace flickshelf {

// SIGTERM (logout, shutdown, kill), SIGHUP (a closed terminal) and SIGINT (Ctrl+C) as a Qt
// signal, so the program ends through its own close path with the library saved. The handler does
// no work: it writes the signal's number to a pipe that the event loop reads. A second signal
// before the program has ended ends it at once, with ExitStatusFor of that signal. A signal the
// program was started with ignored (nohup) stays ignored. One instance at a time; the default
// handling comes back when it is destroyed. Nothing happens on systems without these signals.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The conventional status of a program ended by a signal.
    static constexpr int ExitStatusFor(int signalNumber) { return 128 + signalNumber; }

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace flickshelf
