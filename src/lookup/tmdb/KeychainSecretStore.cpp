/*
 * Turns QtKeychain's asynchronous jobs into blocking calls that answer with a SecretStore status.
 * Reading, writing and removing each build a job on the stack for the same service and entry;
 * RunJob then starts it, turns the event loop until it finishes or the limit passes, and maps its
 * error to a status. Other code of the program can run during such a call, since events are
 * handled while it waits.
 */
#include "lookup/tmdb/KeychainSecretStore.h"

#include "lookup/tmdb/TmdbLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <algorithm>

namespace flickshelf {
namespace {

constexpr qint64 kLongestTurnMs = 50;

// Starts the job and lets events run until it finishes or the wait limit passes.
SecretStore::Status RunJob(QKeychain::Job& job, const EventPump& pump) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // Never a plain file beside the keychain.
    job.setInsecureFallback(false);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    job.start();
    QElapsedTimer clock;
    clock.start();
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    const qint64 limitMs = std::chrono::milliseconds(kKeychainWaitLimit).count();
    while (!finished && !clock.hasExpired(limitMs)) {
        // The timer ends a turn in which no other event comes, so the clock and the pump get their
        // turn: 50 ms while much time is left, 20 ms when only 20 remain.
        wakeUp.start(
            static_cast<int>(std::clamp<qint64>(limitMs - clock.elapsed(), 1, kLongestTurnMs)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        Pump(pump);
    }
    if (!finished) {
        qCWarning(lcTmdb) << "the keychain did not answer within" << kKeychainWaitLimit.count()
                          << "s";
        return SecretStore::Status::Unavailable;
    }
    switch (job.error()) {
        case QKeychain::NoError:
            return SecretStore::Status::Done;
        case QKeychain::EntryNotFound:
            return SecretStore::Status::NotFound;
        default:
            // The error text names the service and the entry, never the secret.
            qCWarning(lcTmdb) << "the keychain did not answer:" << job.errorString();
            return SecretStore::Status::Unavailable;
    }
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QString entry, EventPump pump)
    : service_(std::move(service)), entry_(std::move(entry)), pump_(std::move(pump)) {}

SecretStore::Reading KeychainSecretStore::Read() {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(entry_);
    const Status status = RunJob(job, pump_);
    return {status, status == Status::Done ? job.textData() : QString()};
}

SecretStore::Status KeychainSecretStore::Write(const QString& secret) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(entry_);
    job.setTextData(secret);
    return RunJob(job, pump_);
}

SecretStore::Status KeychainSecretStore::Remove() {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(entry_);
    const Status status = RunJob(job, pump_);
    // An entry that is already absent counts as removed, so removing twice gives Done both times.
    return status == Status::NotFound ? Status::Done : status;
}

}  // namespace flickshelf
