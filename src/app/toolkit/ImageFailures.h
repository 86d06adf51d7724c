#pragma once

#include <QHash>
#include <QString>
#include <vector>

class QObject;

namespace corvane {

// The picture addresses that failed, by the failure scope (a screen) of the
// view that asked: a failure that will happen again (lasting) is remembered
// until the scope asks again, one that may pass until the address's wait is
// over. The wait is firstWaitMs after an address's first failure that may
// pass and doubles with each one that follows in a row, up to
// longestWaitMs; a picture that comes starts it over. A scope's failures go
// with it.
//
// Main thread.
class ImageFailures
{
public:
    static constexpr int firstWaitMs = 30000;
    static constexpr int longestWaitMs = 5 * 60 * 1000;
    // The wait after `failuresInARow` failures that may pass (at least one).
    static int waitAfter(int failuresInARow);

    // `owner` hears the scopes go; it outlives this memory.
    explicit ImageFailures(QObject *owner);

    // Marks `scope` as a failure scope.
    static void setScope(QObject *scope);
    // Forgets the failures of the scope `inside` lies in, in every loader.
    static void askAgain(QObject *inside);

    // Whether the scope of `context` still holds `key` for failed at `now`
    // (on the current Clock); false outside any scope.
    bool remembered(QObject *context, const QString &key, qint64 now) const;
    // `key` failed at `now` for views waiting in `contexts`, whose scopes
    // remember it. Only a failure that a live view waited for counts.
    void failed(const QString &key, const std::vector<QObject *> &contexts, qint64 now, bool lasting);
    // `key` came: a later failure waits firstWaitMs again.
    void succeeded(const QString &key);
    // When views in the scope of `context` may ask for `key` again (on the
    // current Clock), or -1 when it failed there in a way that will fail
    // again, or has no wait running.
    qint64 nextTry(QObject *context, const QString &key) const;

private:
    struct Failure
    {
        quint64 round = 0; // the scope's askAgain() count then
        bool lasting = false;
    };
    // An address's failures that may pass, in a row.
    struct Run
    {
        int failures = 0;
        qint64 at = 0; // the latest, on the current Clock
        qint64 due() const { return at + waitAfter(failures); }
    };

    const Failure *failureIn(QObject *context, const QString &key) const;

    QObject *m_owner;
    QHash<QObject *, QHash<QString, Failure>> m_failedIn;
    QHash<QString, Run> m_runs;
};

} // namespace corvane
