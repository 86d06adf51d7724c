#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace corvane {

class ImageDiskCache;

// Fetches and decodes pictures by address, keeping the encoded bytes in a
// size-limited disk cache (least recently used out first) and the decoded
// pictures in a memory cache. One request goes out per address however many
// views wait for it. Only http and https addresses are fetched; resource
// paths (":/..." or "qrc:") are read from the program.
class ImageLoader : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString cacheDirectory; // empty: the standard cache location's "images" folder
        qint64 maxDiskBytes = 200LL * 1024 * 1024;
        int maxMemoryKilobytes = 96 * 1024;
    };

    using Callback = std::function<void(const QImage &image)>;

    explicit ImageLoader(QObject *parent = nullptr);
    ImageLoader(const Options &options, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The loader the image views use unless given another; made on first use,
    // owned by the application object.
    static ImageLoader *shared();

    // Calls `done` on the main thread with the picture, or with a null image when
    // the address is empty, unsupported, fails or is not a picture. Nothing is
    // called once `context` is gone. A picture in the memory cache is handed over
    // before this returns.
    void load(const QUrl &url, QObject *context, Callback done, bool useDiskCache = true);
    // Fetches into the caches without a view waiting.
    void precache(const QUrl &url);

    // The picture when it is in the memory cache, else a null image.
    QImage cached(const QUrl &url) const;
    void clearMemoryCache();
    QString cacheDirectory() const;
    ImageDiskCache *diskCache() const { return m_diskCache; }

    static bool isSupported(const QUrl &url);

signals:
    // For tests and benchmarks: a network request finished (from cache or not).
    void requestFinished(const QUrl &url, bool fromCache);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext;
        Callback done;
    };
    enum class Fetch { preferCache, refreshCache, withoutCache };
    void fetch(const QUrl &url, const QString &key, Fetch how);
    void finish(const QString &key, const QImage &image);
    void onReply(QNetworkReply *reply, const QString &key);

    QNetworkAccessManager *m_cachedNetwork;
    QNetworkAccessManager *m_plainNetwork;
    ImageDiskCache *m_diskCache;
    QCache<QString, QImage> m_memory;
    QHash<QString, std::vector<Waiter>> m_waiting;
};

} // namespace corvane
