#pragma once

#include "toolkit/ImageDecoder.h"
#include "toolkit/ImageFailures.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;

namespace corvane {

class ImageDiskCache;

// Fetches and decodes pictures by address, keeping the encoded bytes in a
// size-limited disk cache (least recently used out first) and the decoded
// pictures in a memory cache. One request goes out per address however many
// views wait for it. Only http and https addresses are fetched; resource
// paths (":/..." or "qrc:") are read from the program.
//
// Pictures are decoded on worker threads at the size they are drawn, so a
// page of posters arriving costs the GUI thread only the hand-over. A picture
// over the byte bound (announced or received) or the pixel bound is refused
// as a failure. Few requests run at once and few decoded pictures wait to be
// shown, so memory stays bounded however many views ask at once.
//
// A slow server cannot hold the queue: each transfer has a deadline counted
// from its start (on the current Clock), each host gets only part of the
// request slots and may always start its fair share of them, whatever other
// hosts hold, and a transfer that no live view waits for any more (its views
// are gone, or have moved on to other addresses) is aborted. However many
// hosts there are, no more than maxRequestsInFlight transfers run at once: at
// that ceiling a host below its share takes the slot of a transfer that was
// already running when its picture was asked for, and that transfer waits
// for its turn again.
//
// A picture that failed for a view inside a failure scope (a screen) in a way
// that will fail again (an HTTP 4xx but 408 and 429, a redirect loop or to a
// refused scheme, no picture, over a bound) is not fetched again for views
// inside that scope while it lives: views built anew for the same address (a
// carousel's pages) get the failure at once. One that may pass (a time-out,
// a connection refused or dropped, a 5xx, a 408 or 429) is asked for again,
// but not before the address's wait is over: retryFailedAfterMs after its
// first failure, doubled with each that follows in a row, up to
// longestRetryWaitMs (nextTryIn() tells when). askAgain() forgets a scope's
// failures.
class ImageLoader : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString cacheDirectory; // empty: the standard cache location's "images" folder
        qint64 maxDiskBytes = 200LL * 1024 * 1024;
        int maxMemoryKilobytes = 96 * 1024;
        // Far above any poster or backdrop (a 4K JPEG is a few MB); the
        // subtitle download is held to the same bound.
        qint64 maxPictureBytes = 8LL * 1024 * 1024;
        // A 4K picture fits with room to spare; each decode may hold this
        // many pixels at once, so it also bounds the workers' memory.
        qint64 maxPicturePixels = 4096LL * 4096;
        int decodeThreads = 2;
        // The whole transfer of a picture, from the request to its last
        // byte: a 4K JPEG of a few MB arrives in this time on a slow line,
        // while a server that drips a picture frees its slot.
        int transferDeadlineMs = 30000;
    };

    using Callback = std::function<void(const QImage &image)>;
    // The size in device pixels the waiting view draws the picture at, asked
    // when the picture is decoded; an empty size when not known yet.
    using DrawnSize = std::function<QSize()>;

    explicit ImageLoader(QObject *parent = nullptr);
    ImageLoader(const Options &options, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The loader the image views use unless given another; made on first use,
    // owned by the application object.
    static ImageLoader *shared();

    // Calls `done` on the main thread with the picture, or with a null image when
    // the address is empty, unsupported, fails, is too large or is not a
    // picture. Nothing is called once `context` is gone. A picture in the
    // memory cache that covers `drawnSize` is handed over before this returns;
    // without `drawnSize` the picture is decoded at most at the screen's size.
    // With `keepInMemory` false the decoded picture goes to the waiting views
    // only (unless another view asked to keep it), not into the memory cache.
    // While the request runs, the loader watches `context`: once no context
    // that waits for an address is alive, its transfer is aborted.
    void load(const QUrl &url, QObject *context, Callback done, bool useDiskCache = true,
        DrawnSize drawnSize = {}, bool keepInMemory = true);
    // Fetches into the caches without a view waiting.
    void precache(const QUrl &url);
    // Fetches into the disk cache only, without decoding: for pictures that
    // may be shown later (a rotation's next ones), so that they show from
    // the disk without their pixels held meanwhile. With a context, the
    // fetch is wanted only while the context lives (a screen's pictures
    // ahead are not fetched on for a screen that is gone).
    void prefetch(const QUrl &url, QObject *context = nullptr);

    // The picture when it is in the memory cache, else a null image.
    QImage cached(const QUrl &url) const;
    void clearMemoryCache();
    QString cacheDirectory() const;
    ImageDiskCache *diskCache() const { return m_diskCache; }
    const Options &options() const { return m_options; }

    static bool isSupported(const QUrl &url);

    // Marks `scope` (a screen) as a failure scope; see above.
    static void setFailureScope(QObject *scope);
    // Forgets the failures of the scope `inside` lies in, so its pictures are
    // asked for again: the screen reloads (its "Try again", a new filter).
    static void askAgain(QObject *inside);
    // The wait after an address's first failure that may pass, and the
    // longest the waits grow to while it keeps failing.
    static constexpr int retryFailedAfterMs = ImageFailures::firstWaitMs;
    static constexpr int longestRetryWaitMs = ImageFailures::longestWaitMs;
    // In how many milliseconds (0: now) a view inside `context` may ask for
    // `url` again after its failure, or -1 when the failure will happen
    // again (or there is none to wait out).
    int nextTryIn(const QUrl &url, QObject *context) const;

    // Network transfers under way (for tests and benchmarks).
    int requestsRunning() const { return m_requestsRunning; }
    // Requests open at once, in all and to one host (scheme, host and port):
    // a host that answers slowly keeps only its share of the slots. Once all
    // are taken, a host still below its fair share (the slots divided among
    // the hosts with pictures to fetch, at least one) starts its requests
    // all the same, up to maxRequestsInFlight in all: the slots it lacks are
    // held by other hosts.
    static constexpr int maxRequestsRunning = 8;
    static constexpr int maxRequestsPerHost = 4;
    static constexpr int maxRequestsInFlight = 2 * maxRequestsRunning;

signals:
    // For tests and benchmarks: a network request finished (from cache or not).
    void requestFinished(const QUrl &url, bool fromCache);
    // For benchmarks: pictures (or failures) were handed to their views.
    void delivered(const QUrl &url);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext;
        Callback done;
        DrawnSize drawnSize;
        QMetaObject::Connection gone; // tells the loader when the context goes
        bool live() const { return !hasContext || context; }
    };
    enum class Fetch { preferCache, refreshCache, withoutCache };
    struct Pending
    {
        QUrl url;
        Fetch how = Fetch::preferCache;
        std::vector<Waiter> waiters;
        bool started = false;
        // Only prefetched so far: the bytes go to the disk and are not decoded.
        bool fetchOnly = false;
        // Some waiter wants the decoded picture kept in the memory cache.
        bool keepInMemory = false;
        // The transfer while it runs.
        QPointer<QNetworkReply> reply;
        // In the order of transfers started: how many had started when the
        // address was first asked for, and which this one's transfer is.
        quint64 askedAt = 0;
        quint64 startedAt = 0;
    };
    struct Encoded
    {
        QString key;
        QUrl url;
        QByteArray bytes;
        bool fromCache = false;
        bool stored = false; // written to the disk cache by this request
    };
    struct Cached
    {
        QImage image;
        bool full = false;
    };

    void addWaiter(
        const QString &key, Pending &pending, QObject *context, Callback done, DrawnSize drawnSize);
    void enqueue(const QString &key, const QUrl &url, bool first = false);
    void dropIfUnwanted(const QString &key);
    // Starts requests in the next turn, once the views asking in this one
    // stand in their screens.
    void scheduleSoon();
    void schedule();
    int fairShare() const;
    QNetworkReply *transferToDisplace(const QString &host, quint64 askedAt) const;
    bool failedForAll(const QString &key, const Pending &pending) const;
    void fetch(const QString &key, const QString &host, Pending &pending);
    void onReply(QNetworkReply *reply, const QString &key, const QString &host);
    void startDecodes();
    void onDecoded(const Encoded &job, const ImageDecoder::Result &result);
    void finish(const QString &key, const QImage &image);
    // Ends the request with a failure that its views' scopes remember; a
    // lasting one until they ask again, another until the address's wait is over.
    void fail(const QString &key, bool lasting);
    QSize decodeBox(const Pending &pending) const;
    static QSize screenBox();

    Options m_options;
    QNetworkAccessManager *m_cachedNetwork;
    QNetworkAccessManager *m_plainNetwork;
    ImageDiskCache *m_diskCache;
    QThreadPool *m_pool;
    QCache<QString, Cached> m_memory;
    QHash<QString, Pending> m_pending;
    // Addresses waiting for a free request slot, oldest first, per host; the
    // hosts take turns.
    QHash<QString, std::deque<QString>> m_queues;
    std::deque<QString> m_hostTurns;
    QHash<QString, int> m_runningPerHost;
    int m_requestsRunning = 0;
    quint64 m_transfersStarted = 0;
    bool m_scheduleQueued = false;
    // Addresses newly asked for, looked at before the next round of requests.
    std::vector<QString> m_fresh;
    // Addresses that failed, by the failure scope they failed in.
    ImageFailures m_failures;
    // Fetched bytes waiting for a worker; their total holds new requests back.
    std::deque<Encoded> m_encoded;
    qint64 m_encodedBytes = 0;
    int m_decodesRunning = 0;
};

} // namespace corvane
