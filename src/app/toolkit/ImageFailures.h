#pragma once

#include <QHash>
#include <QString>

class QObject;

namespace corvane {

// The picture addresses that failed, by the failure scope (a screen) of the
// view that asked: a failure that will happen again (lasting) is remembered
// until the scope asks again, one that may pass for retryAfterMs. A scope's
// failures go with it.
//
// Main thread.
class ImageFailures
{
public:
    // How long a failure that may pass keeps its address from being asked
    // for again in the scope it failed in.
    static constexpr int retryAfterMs = 30000;

    // `owner` hears the scopes go; it outlives this memory.
    explicit ImageFailures(QObject *owner);

    // Marks `scope` as a failure scope.
    static void setScope(QObject *scope);
    // Forgets the failures of the scope `inside` lies in, in every loader.
    static void askAgain(QObject *inside);

    // Whether the scope of `context` still holds `key` for failed at `now`
    // (on the current Clock); false outside any scope.
    bool remembered(QObject *context, const QString &key, qint64 now) const;
    // The scope of `context`, if any, remembers that `key` failed at `now`.
    void remember(QObject *context, const QString &key, qint64 now, bool lasting);

private:
    struct Failure
    {
        qint64 at = 0; // on the current Clock
        quint64 round = 0; // the scope's askAgain() count then
        bool lasting = false;
    };

    QObject *m_owner;
    QHash<QObject *, QHash<QString, Failure>> m_failedIn;
};

} // namespace corvane
