#include "platform/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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

void CredentialStore::noteFailure(int error, Job kind)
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
        m_lastError = kind == Job::Read ? QStringLiteral("the secure credential store could not read it")
            : kind == Job::Remove       ? QStringLiteral("the secure credential store could not remove it")
                                        : QStringLiteral("the secure credential store could not save it");
        break;
    }
}

void CredentialStore::jobFinished(int error, Job kind)
{
    --pending;
    noteFailure(error, kind);
    // Only a write that fails, or no service at all, gives up on the secret
    // service for the session: a read or removal that fails once (a busy bus
    // timing out) would otherwise keep every later sign-in from being kept.
    const bool noService = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
    const bool refused = error == QKeychain::AccessDenied || error == QKeychain::OtherError;
    if (noService || (kind == Job::Write && refused)) {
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
            noteFailure(QKeychain::NoBackendAvailable, Job::Write);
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
        jobFinished(error, Job::Write);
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
        jobFinished(error, Job::Remove);
        if (report)
            report(error == QKeychain::NoError);
    });
    job->start();
}

bool CredentialStore::cachedEntry(const QString &key, Entry &entry) const
{
    // A key written or removed in this session answers from the cache.
    const auto cached = cache.constFind(key);
    if (cached == cache.constEnd())
        return false;
    entry.state = cached->has_value() ? Entry::State::Found : Entry::State::Missing;
    entry.value = cached->value_or(QString());
    return true;
}

void CredentialStore::read(const QString &key, QObject *context, ReadCallback done)
{
    readEntry(key, context, [done = std::move(done)](const Entry &entry) {
        if (entry.state == Entry::State::Found)
            done(entry.value);
        else
            done(std::nullopt);
    });
}

void CredentialStore::readEntry(const QString &key, QObject *context, EntryCallback done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done = std::move(done)](const Entry &entry) {
        if (hasContext && !guard)
            return;
        done(entry);
    };
    Entry known;
    const bool cached = cachedEntry(key, known);
    if (cached || !available) {
        // A service that proved unreachable cannot say the entry is not there.
        if (!cached)
            known.state = Entry::State::Unreadable;
        QTimer::singleShot(0, this, [deliver, known] { deliver(known); });
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    ++pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, key, deliver] {
        const int error = job->error();
        jobFinished(error == QKeychain::EntryNotFound ? QKeychain::NoError : error, Job::Read);
        Entry entry;
        // A write or removal made while the read ran wins over what was stored before.
        if (cachedEntry(key, entry)) {
            deliver(entry);
        } else if (error == QKeychain::NoError) {
            entry.state = Entry::State::Found;
            entry.value = job->textData();
            cache.insert(key, entry.value);
            deliver(entry);
        } else if (error == QKeychain::EntryNotFound) {
            confirmMissing(key, deliver);
        } else {
            entry.state = Entry::State::Unreadable;
            deliver(entry);
        }
    });
    job->start();
}

void CredentialStore::confirmMissing(const QString &key, EntryCallback deliver)
{
    // The keychain says "not found" for an entry of a locked keyring too (its
    // unlock prompt could not show, or was cancelled). The Secret Service
    // lists the matching entries of locked keyrings apart, without opening
    // them: one there means the token is kept but cannot be read now.
    [[maybe_unused]] static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage search = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("SearchItems"));
    // The attributes the keychain library files its entries under.
    const QMap<QString, QString> attributes { { QStringLiteral("server"), service },
        { QStringLiteral("user"), key } };
    search << QVariant::fromValue(attributes);
    ++pending;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(search), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, key, deliver](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            --pending;
            const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply = *call;
            Entry entry;
            if (cachedEntry(key, entry)) {
                deliver(entry);
                return;
            }
            // Only a search that answered can say the entry is not there; one
            // that failed or timed out says nothing about it. A bus with no
            // Secret Service at all (the keychain is another kind) answers
            // too: nothing there can hold a locked entry.
            if (!reply.isValid()) {
                const QDBusError failure = reply.error();
                const bool noSecretService = failure.type() == QDBusError::ServiceUnknown
                    || failure.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
                if (!noSecretService) {
                    noteFailure(QKeychain::OtherError, Job::Read);
                    entry.state = Entry::State::Unreadable;
                }
            } else if (!reply.argumentAt<1>().isEmpty()) {
                m_lastError = QStringLiteral("the secure credential store is locked");
                entry.state = Entry::State::Unreadable;
            }
            deliver(entry);
        });
}

} // namespace corvane
