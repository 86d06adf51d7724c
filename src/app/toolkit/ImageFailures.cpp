#include "toolkit/ImageFailures.h"

#include <QObject>
#include <QVariant>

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

bool ImageFailures::remembered(QObject *context, const QString &key, qint64 now) const
{
    QObject *scope = context ? scopeOf(context) : nullptr;
    const auto failedIn = scope ? m_failedIn.constFind(scope) : m_failedIn.constEnd();
    if (failedIn == m_failedIn.constEnd())
        return false;
    const auto failure = failedIn->constFind(key);
    return failure != failedIn->constEnd() && failure->round == roundOf(scope)
        && (failure->lasting || now - failure->at < retryAfterMs);
}

void ImageFailures::remember(QObject *context, const QString &key, qint64 now, bool lasting)
{
    // A view whose context is gone has none left to look up.
    QObject *scope = context ? scopeOf(context) : nullptr;
    if (!scope)
        return;
    auto failedIn = m_failedIn.find(scope);
    if (failedIn == m_failedIn.end()) {
        failedIn = m_failedIn.insert(scope, {});
        QObject::connect(scope, &QObject::destroyed, m_owner, [this, scope] { m_failedIn.remove(scope); });
    }
    failedIn->insert(key, Failure { now, roundOf(scope), lasting });
}

} // namespace corvane
