#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace corvane {

// The secure credential store for the session token and salt ("TOKEN_USER",
// "SALT_USER"), kept by the platform's secret service under the service name
// "Corvane". Writes go to a cache first, so a read after a write sees the value
// at once, and then to the secret service in the background, in order. Without
// a secret service the values live only in this cache for the session (a
// console line says so once); they are never written anywhere in the clear.
class CredentialStore : public QObject
{
public:
    using ReadCallback = std::function<void(std::optional<QString>)>;
    // What a read found: a value, a store that says there is none, or a store
    // that could not answer (locked, refused, timed out, not there at all).
    struct Entry
    {
        enum class State { Found, Missing, Unreadable };
        State state = State::Missing;
        QString value;
    };
    using EntryCallback = std::function<void(const Entry &)>;
    // Whether the secret service now holds the change (false: kept in memory only).
    using DoneCallback = std::function<void(bool persisted)>;

    explicit CredentialStore(const QString &service = QStringLiteral("Corvane"), QObject *parent = nullptr);
    ~CredentialStore() override;

    // The program's store, shared by every screen.
    static CredentialStore &instance();

    void write(const QString &key, const QString &value);
    void remove(const QString &key);
    // The same, telling `done` once the secret service has finished the job
    // (later in this turn when there is none); not at all when context is gone.
    void write(const QString &key, const QString &value, QObject *context, DoneCallback done);
    void remove(const QString &key, QObject *context, DoneCallback done);
    // Later in this turn of the event loop or when the secret service answers;
    // not at all when context is gone by then. No value: absent or unreadable.
    void read(const QString &key, QObject *context, ReadCallback done);
    // The same, telling an absent entry from one that could not be read.
    void readEntry(const QString &key, QObject *context, EntryCallback done);

    // Jobs sent to the secret service and not yet finished.
    int pendingJobs() const { return pending; }
    // False once the secret service proved unreachable in this session.
    bool secureStorageAvailable() const { return available; }
    // Why the secret service last failed a job, in words a user can read.
    QString lastError() const { return m_lastError; }

private:
    enum class Job { Read, Write, Remove };
    void jobFinished(int error, Job kind);
    void noteFailure(int error, Job kind);
    void startWrite(const QString &key, const QString &value, QObject *context, DoneCallback done);
    void startRemove(const QString &key, QObject *context, DoneCallback done);
    bool cachedEntry(const QString &key, Entry &entry) const;
    void confirmMissing(const QString &key, EntryCallback deliver);

    QString service;
    // A key mapped to no value was removed in this session.
    QHash<QString, std::optional<QString>> cache;
    int pending = 0;
    bool available = true;
    QString m_lastError;
};

} // namespace corvane
