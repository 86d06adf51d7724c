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

void CredentialStore::jobFinished(int error)
{
    --pending;
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::AccessDenied || error == QKeychain::OtherError) {
        if (available) {
            // The error text may name the entry; the kind is enough here.
            qInfo().noquote()
                << "Secure credential store unavailable: credentials are kept in memory for this "
                   "session only";
        }
        available = false;
    }
}

void CredentialStore::write(const QString &key, const QString &value)
{
    cache.insert(key, value);
    if (!available)
        return;
    auto *job = new QKeychain::WritePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never in the clear
    job->setKey(key);
    job->setTextData(value);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job] { jobFinished(job->error()); });
    job->start();
}

void CredentialStore::remove(const QString &key)
{
    cache.insert(key, std::nullopt);
    if (!available)
        return;
    auto *job = new QKeychain::DeletePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        // Removing what was never there is success.
        jobFinished(job->error() == QKeychain::EntryNotFound ? QKeychain::NoError : job->error());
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
        jobFinished(error == QKeychain::EntryNotFound ? QKeychain::NoError : error);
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
