#include "toolkit/ImageFailures.h"

#include <QObject>
#include <QVariant>
#include <algorithm>

namespace corvane {

namespace {

const char failureScopeProperty[] = "corvaneImageFailureScope";
const char askedAgainProperty[] = "corvaneImageAskedAgain";

// The failure scope `object` lies in: itself or its nearest marked ancestor.
QObject *scopeOf(QObject *object)
{
    for (; object; object = object->parent()) {
        if (object->property(failureScopeProperty).toBool())
            return object;
    }
    return nullptr;
}

quint64 roundOf(const QObject *scope)
{
    return scope->property(askedAgainProperty).toULongLong();
}

} // namespace

int ImageFailures::waitAfter(int failuresInARow)
{
    int wait = firstWaitMs;
    for (int i = 1; i < failuresInARow && wait < longestWaitMs; ++i)
        wait *= 2;
    return std::min(wait, longestWaitMs);
}

ImageFailures::ImageFailures(QObject *owner)
    : m_owner(owner)
{ }

void ImageFailures::setScope(QObject *scope)
{
    if (scope)
        scope->setProperty(failureScopeProperty, true);
}

void ImageFailures::askAgain(QObject *inside)
{
    // Failures remembered in an earlier round no longer count, in every loader.
    if (QObject *scope = scopeOf(inside))
        scope->setProperty(askedAgainProperty, roundOf(scope) + 1);
}

const ImageFailures::Failure *ImageFailures::failureIn(QObject *context, const QString &key) const
{
    QObject *scope = context ? scopeOf(context) : nullptr;
    const auto failedIn = scope ? m_failedIn.constFind(scope) : m_failedIn.constEnd();
    if (failedIn == m_failedIn.constEnd())
        return nullptr;
    const auto failure = failedIn->constFind(key);
    if (failure == failedIn->constEnd() || failure->round != roundOf(scope))
        return nullptr;
    return &*failure;
}

bool ImageFailures::remembered(QObject *context, const QString &key, qint64 now) const
{
    const Failure *failure = failureIn(context, key);
    if (!failure)
        return false;
    if (failure->lasting)
        return true;
    // Every scope waits for the address's latest failure, so that views of
    // one address in several screens ask once per try.
    const auto run = m_runs.constFind(key);
    return run != m_runs.constEnd() && now < run->due();
}

void ImageFailures::failed(
    const QString &key, const std::vector<QObject *> &contexts, qint64 now, bool lasting)
{
    if (lasting) {
        m_runs.remove(key);
    } else {
        // Runs nobody kept up for a whole longest wait are over: what asks
        // for the address after that starts from the first wait.
        m_runs.removeIf(
            [now](QHash<QString, Run>::iterator run) { return run->due() + longestWaitMs < now; });
        Run &run = m_runs[key];
        run.failures = std::min(run.failures + 1, 32);
        run.at = now;
    }
    for (QObject *context : contexts) {
        // A view whose context is gone has none left to look up.
        QObject *scope = context ? scopeOf(context) : nullptr;
        if (!scope)
            continue;
        auto failedIn = m_failedIn.find(scope);
        if (failedIn == m_failedIn.end()) {
            failedIn = m_failedIn.insert(scope, {});
            QObject::connect(
                scope, &QObject::destroyed, m_owner, [this, scope] { m_failedIn.remove(scope); });
        }
        failedIn->insert(key, Failure { roundOf(scope), lasting });
    }
}

void ImageFailures::succeeded(const QString &key)
{
    m_runs.remove(key);
}

qint64 ImageFailures::nextTry(QObject *context, const QString &key) const
{
    if (const Failure *failure = failureIn(context, key); failure && failure->lasting)
        return -1;
    const auto run = m_runs.constFind(key);
    return run == m_runs.constEnd() ? -1 : run->due();
}

} // namespace corvane
