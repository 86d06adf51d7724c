/*
 * Downloads a subtitle file, parses it on a pool thread and passes the cues to the callback on the
 * downloader's own thread. Every fetch or cancel raises m_request, and a result counts only while
 * its number is still the current one; this is checked after the download and again after parsing.
 * A failed download is logged and the callback is not called.
 */
#include "SubtitleDownloader.h"

#include "StreamAddress.h"
#include "platform/HttpClient.h"
#include "platform/MyHttpOverrides.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <memory>

namespace corvane {

SubtitleDownloader::SubtitleDownloader(QObject *parent)
    : QObject(parent)
{ }

SubtitleDownloader::~SubtitleDownloader() = default;

// The match is case-sensitive and looks at the very end of the address; anything else is read as
// WebVTT.
SubtitleParser::Format SubtitleDownloader::formatFor(const QString &address)
{
    return address.endsWith(QLatin1String(".srt")) ? SubtitleParser::Format::subRip
                                                   : SubtitleParser::Format::webVtt;
}

// Stops no transfer; it only makes the results of earlier requests outdated.
void SubtitleDownloader::cancel()
{
    ++m_request;
}

// False means the address was refused and nothing was requested. The number has been raised by
// then, so an earlier fetch is dropped in that case too. True says only that the request was
// started.
bool SubtitleDownloader::fetch(const QString &address, Callback done)
{
    const int request = ++m_request;
    // The address itself stays out of the log.
    qInfo().noquote() << "selected url";
    const QUrl url(address, QUrl::StrictMode);
    // The addresses come from the catalogue: never a local file.
    if (address.isEmpty() || !url.isValid() || !StreamAddress::isNetwork(address))
        return false;
    const SubtitleParser::Format format = formatFor(address);
    HttpClient *client = MyHttpOverrides::current().createHttpClient(this);
    client->setMaxBodyBytes(maxBytes);
    client->get(url, this,
        [this, client, request, format, done = std::move(done)](std::optional<HttpResponse> response) {
            // Runs before any of the returns below, so each outcome releases the client. Deletion
            // is deferred because the client is still read here.
            client->deleteLater();
            if (request != m_request)
                return; // a later choice was made meanwhile
            // Tested before the response so that an oversized file gets its own message.
            if (client->bodyWasTooLarge()) {
                qInfo().noquote() << QStringLiteral(
                    "Failed to load subtitles: the file is larger than %1 bytes")
                                         .arg(maxBytes);
                return;
            }
            if (!response) {
                qInfo().noquote() << "Failed to load subtitles: no answer";
                return;
            }
            // An error page is no subtitle file.
            if (response->statusCode != 200) {
                qInfo().noquote()
                    << QStringLiteral("Failed to load subtitles: HTTP status %1").arg(response->statusCode);
                return;
            }
            parse(request, response->bytes, response->contentType, format, done);
        });
    return true;
}

void SubtitleDownloader::parse(int request, const QByteArray &bytes, const QByteArray &contentType,
    SubtitleParser::Format format, Callback done)
{
    // A QPromise can be moved but not copied; the shared pointer lets the task's lambda be copied.
    auto promise = std::make_shared<QPromise<QList<SubtitleParser::Cue>>>();
    // The watcher hands the result over on this thread, and goes with the
    // downloader (and so with its screen), dropping a result still on its way.
    auto *watcher = new QFutureWatcher<QList<SubtitleParser::Cue>>(this);
    // Connected before setFuture, so that an early finish is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request, done] {
        watcher->deleteLater();
        // A future can finish without a result, and result() must not be called then.
        if (request == m_request && watcher->future().resultCount() > 0)
            done(watcher->result());
    });
    watcher->setFuture(promise->future());
    // The task captures its own copies and not this, so it can run on after the downloader is
    // destroyed.
    QThreadPool::globalInstance()->start([promise, bytes, contentType, format] {
        promise->start();
        promise->addResult(SubtitleParser::parse(SubtitleParser::decodeText(bytes, contentType), format));
        promise->finish();
    });
}

} // namespace corvane
