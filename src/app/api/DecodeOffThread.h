#pragma once

#include "api/apiRest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvane {

// Runs `work` on a worker of the global thread pool and hands what it returns
// to `done` on the GUI thread in a later turn, unless `context` is gone by
// then. `work` must touch nothing but what it captured: parsing and record
// decoding of a large answer would otherwise hold every key.
template <typename Work, typename Done> void runOffThread(QObject *context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work &>;
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start(
        [guard = std::move(guard), work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            // The guard is only read back on the GUI thread, where the context dies.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard = std::move(guard), result = std::move(result), done = std::move(done)]() mutable {
                    if (guard)
                        done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
}

// An answer callback that decodes the answer off the GUI thread with
// `decode(const apiRest::Response &)` and hands the result to `done` on the
// GUI thread, unless `context` is gone by then.
template <typename Decode, typename Done>
apiRest::Callback decodedOffThread(QObject *context, Decode decode, Done done)
{
    QPointer<QObject> guard(context);
    return [guard, decode = std::move(decode), done = std::move(done)](apiRest::Response response) {
        if (!guard)
            return;
        runOffThread(
            guard.data(), [decode, response = std::move(response)] { return decode(response); }, done);
    };
}

} // namespace corvane
