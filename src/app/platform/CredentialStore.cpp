#include "platform/CredentialStore.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace corvane {

CredentialStore::CredentialStore(const QString &service, QObject *parent)
    : QObject(parent)
    , service(service)
{ }

CredentialStore::~CredentialStore() = default;

CredentialStore &CredentialStore::instance()
{
    static CredentialStore *store = new CredentialStore; // lives as long as the process
    return *store;
}

void CredentialStore::noteFailure(int error)
{
    // The job's own error text may name the entry; the kind is enough here.
    switch (error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        return;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        m_lastError = QStringLiteral("no secure credential store is available");
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        m_lastError = QStringLiteral("the secure credential store refused access");
        break;
    default:
        m_lastError = QStringLiteral("the secure credential store could not save it");
        break;
    }
}

void CredentialStore::jobFinished(int error, bool write)
{
    --pending;
    noteFailure(error);
    // Only a write that fails, or no service at all, gives up on the secret
    // service for the session: a read or removal that fails once (a busy bus
    // timing out) would otherwise keep every later sign-in from being kept.
    const bool noService = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
    const bool refused = error == QKeychain::AccessDenied || error == QKeychain::OtherError;
    if (noService || (write && refused)) {
        if (available) {
            // The error text may name the entry; the kind is enough here.
            qInfo().noquote()
                << "Secure credential store unavailable: credentials are kept in memory for this "
                   "session only";
        }
        available = false;
    }
}

namespace {

// Runs `done` unless its context went away; a null context always runs.
CredentialStore::DoneCallback guarded(QObject *context, CredentialStore::DoneCallback done)
{
    if (!done)
        return {};
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    return [guard, hasContext, done = std::move(done)](bool persisted) {
        if (hasContext && !guard)
            return;
        done(persisted);
    };
}

} // namespace

void CredentialStore::write(const QString &key, const QString &value)
{
    startWrite(key, value, nullptr, {});
}

void CredentialStore::remove(const QString &key)
{
    startRemove(key, nullptr, {});
}

void CredentialStore::write(const QString &key, const QString &value, QObject *context, DoneCallback done)
{
    startWrite(key, value, context, std::move(done));
}

void CredentialStore::remove(const QString &key, QObject *context, DoneCallback done)
{
    startRemove(key, context, std::move(done));
}

void CredentialStore::startWrite(
    const QString &key, const QString &value, QObject *context, DoneCallback done)
{
    cache.insert(key, value);
    DoneCallback report = guarded(context, std::move(done));
    if (!available) {
        if (m_lastError.isEmpty())
            noteFailure(QKeychain::NoBackendAvailable);
        if (report)
            QTimer::singleShot(0, this, [report] { report(false); });
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never in the clear
    job->setKey(key);
    job->setTextData(value);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, report] {
        const int error = job->error();
        jobFinished(error, true);
        if (report)
            report(error == QKeychain::NoError);
    });
    job->start();
}

void CredentialStore::startRemove(const QString &key, QObject *context, DoneCallback done)
{
    cache.insert(key, std::nullopt);
    DoneCallback report = guarded(context, std::move(done));
    if (!available) {
        if (report)
            QTimer::singleShot(0, this, [report] { report(false); });
        return;
    }
    auto *job = new QKeychain::DeletePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, report] {
        // Removing what was never there is success.
        const int error = job->error() == QKeychain::EntryNotFound ? QKeychain::NoError : job->error();
        jobFinished(error, false);
        if (report)
            report(error == QKeychain::NoError);
    });
    job->start();
}

void CredentialStore::read(const QString &key, QObject *context, ReadCallback done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done](std::optional<QString> value) {
        if (hasContext && !guard)
            return;
        done(std::move(value));
    };
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd() || !available) {
        const std::optional<QString> value = cached != cache.constEnd() ? *cached : std::nullopt;
        QTimer::singleShot(0, this, [deliver, value] { deliver(value); });
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, key, deliver] {
        const int error = job->error();
        jobFinished(error == QKeychain::EntryNotFound ? QKeychain::NoError : error, false);
        // A write or removal made while the read ran wins over what was stored before.
        const auto cached = cache.constFind(key);
        if (cached != cache.constEnd()) {
            deliver(*cached);
            return;
        }
        if (error == QKeychain::NoError) {
            cache.insert(key, job->textData());
            deliver(job->textData());
        } else {
            deliver(std::nullopt);
        }
    });
    job->start();
}

} // namespace corvane
