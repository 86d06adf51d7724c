#include "toolkit/ImageLoader.h"

#include "toolkit/ImageDiskCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace corvane {

namespace {
constexpr int transferTimeoutMs = 30000;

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
} // namespace

ImageLoader::ImageLoader(QObject *parent)
    : ImageLoader(Options(), parent)
{ }

ImageLoader::ImageLoader(const Options &options, QObject *parent)
    : QObject(parent)
    , m_cachedNetwork(new QNetworkAccessManager(this))
    , m_plainNetwork(new QNetworkAccessManager(this))
    , m_diskCache(new ImageDiskCache(this))
    , m_memory(std::max(1, options.maxMemoryKilobytes))
{
    QString directory = options.cacheDirectory;
    if (directory.isEmpty())
        directory
            = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    QDir().mkpath(directory);
    m_diskCache->setCacheDirectory(directory);
    m_diskCache->setMaximumCacheSize(options.maxDiskBytes);
    m_cachedNetwork->setCache(m_diskCache);
}

ImageLoader::~ImageLoader() = default;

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
    const QImage *image = m_memory.object(keyOf(url));
    return image ? *image : QImage();
}

void ImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

QString ImageLoader::cacheDirectory() const
{
    return m_diskCache->cacheDirectory();
}

void ImageLoader::load(const QUrl &url, QObject *context, Callback done, bool useDiskCache)
{
    const QString key = keyOf(url);
    if (const QImage *image = m_memory.object(key)) {
        if (done)
            done(*image);
        return;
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
        QImage image(resourcePath(url));
        if (!image.isNull())
            m_memory.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
        if (done)
            done(image);
        return;
    }

    auto waiting = m_waiting.find(key);
    const bool inFlight = waiting != m_waiting.end();
    m_waiting[key].push_back(Waiter { QPointer<QObject>(context), context != nullptr, std::move(done) });
    if (inFlight)
        return;

    fetch(url, key, useDiskCache ? Fetch::preferCache : Fetch::withoutCache);
}

void ImageLoader::fetch(const QUrl &url, const QString &key, Fetch how)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkAccessManager *network = m_cachedNetwork;
    switch (how) {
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
    QNetworkReply *reply = network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key]() { onReply(reply, key); });
}

void ImageLoader::precache(const QUrl &url)
{
    load(url, nullptr, nullptr, true);
}

void ImageLoader::onReply(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300))) {
        const QByteArray bytes = reply->readAll();
        image.loadFromData(bytes);
    }
    if (!image.isNull()) {
        // Premultiplied pixels draw fastest and are what the views scale from.
        if (image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        else
            image = image.convertToFormat(QImage::Format_RGB32);
        m_memory.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    } else if (fromCache) {
        // A stored entry that does not decode (cut short, damaged) would fail
        // on every run: drop it and fetch the picture anew for those waiting.
        const QUrl url = reply->request().url();
        m_diskCache->remove(url);
        emit requestFinished(url, fromCache);
        fetch(url, key, Fetch::refreshCache);
        return;
    } else if (status == 200) {
        // Nor is an answer that is no picture kept to fail again.
        m_diskCache->remove(reply->request().url());
    }
    emit requestFinished(reply->request().url(), fromCache);
    finish(key, image);
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    const std::vector<Waiter> waiters = m_waiting.take(key);
    for (const Waiter &waiter : waiters) {
        if (waiter.hasContext && !waiter.context)
            continue;
        if (waiter.done)
            waiter.done(image);
    }
}

} // namespace corvane
