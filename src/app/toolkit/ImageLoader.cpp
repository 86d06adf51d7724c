#include "toolkit/ImageLoader.h"

#include "toolkit/ImageDiskCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>

namespace corvane {

namespace {
constexpr int transferTimeoutMs = 30000;
// Requests open at once; the rest wait their turn in the loader, so bytes
// arrive no faster than the workers turn them into pictures.
constexpr int maxRequestsRunning = 6;
// Fetched bytes waiting for a worker beyond which no new request starts.
constexpr qint64 maxEncodedBytes = 32LL * 1024 * 1024;
const char refusedProperty[] = "corvaneRefused";

QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool isResource(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") || url.toString().startsWith(QLatin1Char(':'));
}

QString resourcePath(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.toString();
}

qsizetype costOf(const QImage &image)
{
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}
} // namespace

ImageLoader::ImageLoader(QObject *parent)
    : ImageLoader(Options(), parent)
{ }

ImageLoader::ImageLoader(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_cachedNetwork(new QNetworkAccessManager(this))
    , m_plainNetwork(new QNetworkAccessManager(this))
    , m_diskCache(new ImageDiskCache(this))
    , m_pool(new QThreadPool(this))
    , m_memory(std::max(1, options.maxMemoryKilobytes))
{
    m_options.decodeThreads = std::max(1, m_options.decodeThreads);
    m_pool->setMaxThreadCount(m_options.decodeThreads);
    QString directory = options.cacheDirectory;
    if (directory.isEmpty())
        directory
            = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    QDir().mkpath(directory);
    m_diskCache->setCacheDirectory(directory);
    m_diskCache->setMaximumCacheSize(options.maxDiskBytes);
    m_cachedNetwork->setCache(m_diskCache);
}

ImageLoader::~ImageLoader()
{
    // Workers post their pictures to this object: none may still be running
    // once it is gone. Replies go while the loader can still hear them end.
    m_pool->clear();
    m_pool->waitForDone();
    m_pending.clear();
    delete m_cachedNetwork;
    delete m_plainNetwork;
}

ImageLoader *ImageLoader::shared()
{
    // Owned by the application object so that it goes before the network stack.
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(QCoreApplication::instance());
    return loader;
}

bool ImageLoader::isSupported(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return isResource(url);
}

QImage ImageLoader::cached(const QUrl &url) const
{
    const Cached *entry = m_memory.object(keyOf(url));
    return entry ? entry->image : QImage();
}

void ImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

QString ImageLoader::cacheDirectory() const
{
    return m_diskCache->cacheDirectory();
}

QSize ImageLoader::screenBox()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1920, 1080);
    return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

void ImageLoader::load(const QUrl &url, QObject *context, Callback done, bool useDiskCache,
    DrawnSize drawnSize, bool keepInMemory)
{
    const QString key = keyOf(url);
    if (const Cached *entry = m_memory.object(key)) {
        // A picture decoded for a smaller view is decoded again for this one.
        const QSize box = drawnSize ? drawnSize() : QSize();
        if (entry->full || ImageDecoder::covers(entry->image.size(), box)) {
            if (done)
                done(entry->image);
            return;
        }
    }
    if (!isSupported(url)) {
        // Answered in a later turn, as a network failure would be.
        QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        QMetaObject::invokeMethod(
            this,
            [guard, hasContext, done]() {
                if (done && (!hasContext || guard))
                    done(QImage());
            },
            Qt::QueuedConnection);
        return;
    }
    if (isResource(url)) {
        // The program's own small pictures: read at once.
        QImage image(resourcePath(url));
        if (!image.isNull())
            m_memory.insert(key, new Cached { image, true }, costOf(image));
        if (done)
            done(image);
        return;
    }

    auto pending = m_pending.find(key);
    const bool inFlight = pending != m_pending.end();
    if (!inFlight) {
        pending = m_pending.insert(key, Pending());
        pending->url = url;
        pending->how = useDiskCache ? Fetch::preferCache : Fetch::withoutCache;
    }
    // A view joining a prefetch wants the picture after all.
    pending->fetchOnly = false;
    pending->keepInMemory = pending->keepInMemory || keepInMemory;
    pending->waiters.push_back(
        Waiter { QPointer<QObject>(context), context != nullptr, std::move(done), std::move(drawnSize) });
    if (inFlight)
        return;
    m_queue.push_back(key);
    schedule();
}

void ImageLoader::precache(const QUrl &url)
{
    load(url, nullptr, nullptr, true);
}

void ImageLoader::prefetch(const QUrl &url)
{
    const QString key = keyOf(url);
    if (m_memory.contains(key) || m_pending.contains(key))
        return;
    // Resources are in the program and need no fetching.
    if (!isSupported(url) || isResource(url))
        return;
    // The disk cache keeps the bytes; the network is asked only when it has none.
    auto pending = m_pending.insert(key, Pending());
    pending->url = url;
    pending->fetchOnly = true;
    pending->waiters.push_back(Waiter { QPointer<QObject>(), false, nullptr, {} });
    m_queue.push_back(key);
    schedule();
}

void ImageLoader::schedule()
{
    while (m_requestsRunning < maxRequestsRunning && m_encodedBytes < maxEncodedBytes && !m_queue.empty()) {
        const QString key = m_queue.front();
        m_queue.pop_front();
        auto pending = m_pending.find(key);
        if (pending == m_pending.end() || pending->started)
            continue;
        // Views gone before their turn (a list scrolled past) cost no request.
        std::erase_if(pending->waiters, [](const Waiter &waiter) { return !waiter.live(); });
        if (pending->waiters.empty()) {
            m_pending.erase(pending);
            continue;
        }
        fetch(key, *pending);
    }
}

void ImageLoader::fetch(const QString &key, Pending &pending)
{
    pending.started = true;
    QNetworkRequest request(pending.url);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkAccessManager *network = m_cachedNetwork;
    switch (pending.how) {
    case Fetch::preferCache:
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        break;
    case Fetch::refreshCache:
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        break;
    case Fetch::withoutCache:
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        network = m_plainNetwork;
        break;
    }
    ++m_requestsRunning;
    QNetworkReply *reply = network->get(request);
    const qint64 cap = m_options.maxPictureBytes;
    // Refused as soon as the length is announced or the bytes pass the
    // bound, so an oversized picture is never held whole.
    auto refuse = [reply]() {
        if (reply->property(refusedProperty).toBool())
            return;
        reply->setProperty(refusedProperty, true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, cap, refuse]() {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > cap)
            refuse();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [cap, refuse](qint64 received, qint64 total) {
        if (received > cap || total > cap)
            refuse();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key]() { onReply(reply, key); });
}

void ImageLoader::onReply(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    --m_requestsRunning;
    const QUrl url = reply->request().url();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    const bool refused = reply->property(refusedProperty).toBool();
    const bool ok = !refused && reply->error() == QNetworkReply::NoError
        && (status == 0 || (status >= 200 && status < 300));
    if (!ok) {
        // Whatever part of a refused picture reached the disk does not stay.
        if (refused)
            m_diskCache->remove(url);
        emit requestFinished(url, fromCache);
        finish(key, QImage());
    } else if (const auto pending = m_pending.constFind(key);
               pending != m_pending.constEnd() && pending->fetchOnly) {
        // Stored by the network stack as the bytes arrived; nobody waits for pixels.
        emit requestFinished(url, fromCache);
        finish(key, QImage());
    } else {
        Encoded job;
        job.key = key;
        job.url = url;
        job.bytes = reply->readAll();
        job.fromCache = fromCache;
        job.stored = !fromCache && pending != m_pending.constEnd() && pending->how != Fetch::withoutCache;
        m_encodedBytes += job.bytes.size();
        m_encoded.push_back(std::move(job));
        startDecodes();
    }
    schedule();
}

QSize ImageLoader::decodeBox(const Pending &pending) const
{
    QSize box;
    bool unknown = false;
    for (const Waiter &waiter : pending.waiters) {
        const QSize drawn = waiter.drawnSize ? waiter.drawnSize() : QSize();
        if (drawn.isEmpty())
            unknown = true;
        else
            box = box.expandedTo(drawn);
    }
    // Without a size to go by, no larger than the screen.
    if (unknown || box.isEmpty())
        box = box.expandedTo(screenBox());
    return box;
}

void ImageLoader::startDecodes()
{
    // Each decode's picture waits to be shown until the GUI thread takes it:
    // at most this many decoded pictures exist beyond the memory cache.
    const int decodeSlots = m_options.decodeThreads * 2;
    while (m_decodesRunning < decodeSlots && !m_encoded.empty()) {
        Encoded job = std::move(m_encoded.front());
        m_encoded.pop_front();
        m_encodedBytes -= job.bytes.size();
        auto pending = m_pending.find(job.key);
        if (pending == m_pending.end())
            continue;
        std::erase_if(pending->waiters, [](const Waiter &waiter) { return !waiter.live(); });
        if (pending->waiters.empty()) {
            // Nobody waits any more; the disk cache keeps the bytes.
            m_pending.erase(pending);
            continue;
        }
        const QSize box = decodeBox(*pending);
        const ImageDecoder::Limits limits { m_options.maxPicturePixels };
        ++m_decodesRunning;
        m_pool->start([this, job = std::move(job), box, limits]() mutable {
            const ImageDecoder::Result result = ImageDecoder::decode(job.bytes, box, limits);
            job.bytes = QByteArray();
            QMetaObject::invokeMethod(
                this, [this, job, result]() { onDecoded(job, result); }, Qt::QueuedConnection);
        });
    }
    schedule();
}

void ImageLoader::onDecoded(const Encoded &job, const ImageDecoder::Result &result)
{
    --m_decodesRunning;
    if (result.outcome == ImageDecoder::Outcome::Decoded) {
        const auto pending = m_pending.constFind(job.key);
        if (pending != m_pending.constEnd() && pending->keepInMemory)
            m_memory.insert(job.key, new Cached { result.image, result.full }, costOf(result.image));
        emit requestFinished(job.url, job.fromCache);
        finish(job.key, result.image);
    } else if (job.fromCache) {
        // A stored entry that does not decode (cut short, damaged) would fail
        // on every run: drop it and fetch the picture anew for those waiting.
        m_diskCache->remove(job.url);
        emit requestFinished(job.url, job.fromCache);
        auto pending = m_pending.find(job.key);
        if (pending != m_pending.end()) {
            pending->how = Fetch::refreshCache;
            pending->started = false;
            m_queue.push_front(job.key);
        }
    } else {
        // Nor is an answer that is no picture (or too large a one) kept to fail again.
        if (job.stored)
            m_diskCache->remove(job.url);
        emit requestFinished(job.url, job.fromCache);
        finish(job.key, QImage());
    }
    startDecodes();
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    const Pending pending = m_pending.take(key);
    for (const Waiter &waiter : pending.waiters) {
        if (!waiter.live())
            continue;
        if (waiter.done)
            waiter.done(image);
    }
    emit delivered(pending.url);
}

} // namespace corvane
