#include "toolkit/ImageLoader.h"

#include "toolkit/Clock.h"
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
#include <utility>

namespace corvane {

namespace {
// A transfer that stalls this long ends even before its deadline.
constexpr int transferTimeoutMs = 30000;
// Fetched bytes waiting for a worker beyond which no new request starts.
constexpr qint64 maxEncodedBytes = 32LL * 1024 * 1024;
const char refusedProperty[] = "corvaneRefused";
const char timedOutProperty[] = "corvaneTimedOut";
const char abandonedProperty[] = "corvaneAbandoned";
const char displacedProperty[] = "corvaneDisplaced";

QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Requests share slots by where they go: scheme, host and port.
QString hostOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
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
    , m_failures(this)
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

void ImageLoader::setFailureScope(QObject *scope)
{
    ImageFailures::setScope(scope);
}

void ImageLoader::askAgain(QObject *inside)
{
    ImageFailures::askAgain(inside);
}

int ImageLoader::nextTryIn(const QUrl &url, QObject *context) const
{
    const qint64 due = m_failures.nextTry(context, keyOf(url));
    if (due < 0)
        return -1;
    return int(std::max<qint64>(0, due - Clock::current().now()));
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
        pending->askedAt = m_transfersStarted;
    }
    // A view joining a prefetch wants the picture after all.
    pending->fetchOnly = false;
    pending->keepInMemory = pending->keepInMemory || keepInMemory;
    addWaiter(key, *pending, context, std::move(done), std::move(drawnSize));
    if (inFlight)
        return;
    enqueue(key, url);
    m_fresh.push_back(key);
    scheduleSoon();
}

void ImageLoader::addWaiter(
    const QString &key, Pending &pending, QObject *context, Callback done, DrawnSize drawnSize)
{
    Waiter waiter { QPointer<QObject>(context), context != nullptr, std::move(done), std::move(drawnSize),
        {} };
    if (context) {
        waiter.gone = connect(context, &QObject::destroyed, this, [this, key] {
            // Looked at in the next turn: a view rebuilt at once for the same
            // address (a row redrawn) keeps the transfer it joins.
            QMetaObject::invokeMethod(
                this, [this, key] { dropIfUnwanted(key); }, Qt::QueuedConnection);
        });
    }
    pending.waiters.push_back(std::move(waiter));
}

void ImageLoader::enqueue(const QString &key, const QUrl &url, bool first)
{
    const QString host = hostOf(url);
    auto queue = m_queues.find(host);
    if (queue == m_queues.end()) {
        queue = m_queues.insert(host, {});
        if (first)
            m_hostTurns.push_front(host);
        else
            m_hostTurns.push_back(host);
    }
    if (first)
        queue->push_front(key);
    else
        queue->push_back(key);
}

void ImageLoader::dropIfUnwanted(const QString &key)
{
    auto pending = m_pending.find(key);
    if (pending == m_pending.end())
        return;
    if (std::any_of(pending->waiters.begin(), pending->waiters.end(),
            [](const Waiter &waiter) { return waiter.live(); }))
        return;
    if (!pending->started) {
        // Its place in the queue is passed over.
        m_pending.erase(pending);
        return;
    }
    // Bytes already fetched are decoded for nobody and dropped in startDecodes;
    // a transfer still running frees its slot now.
    if (QNetworkReply *reply = pending->reply; reply && !reply->isFinished()) {
        reply->setProperty(abandonedProperty, true);
        reply->abort();
    }
}

void ImageLoader::precache(const QUrl &url)
{
    load(url, nullptr, nullptr, true);
}

void ImageLoader::prefetch(const QUrl &url, QObject *context)
{
    const QString key = keyOf(url);
    if (m_memory.contains(key))
        return;
    // Resources are in the program and need no fetching.
    if (!isSupported(url) || isResource(url))
        return;
    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        // Under way already: this caller wants it too while it lives.
        addWaiter(key, *pending, context, nullptr, {});
        return;
    }
    // The disk cache keeps the bytes; the network is asked only when it has none.
    auto pending = m_pending.insert(key, Pending());
    pending->url = url;
    pending->fetchOnly = true;
    pending->askedAt = m_transfersStarted;
    addWaiter(key, *pending, context, nullptr, {});
    enqueue(key, url);
    m_fresh.push_back(key);
    scheduleSoon();
}

void ImageLoader::scheduleSoon()
{
    if (m_scheduleQueued)
        return;
    m_scheduleQueued = true;
    // A view is often built before it is put in its screen (a carousel's
    // page), so whether its screen saw the address fail is asked a turn later.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduleQueued = false;
            const std::vector<QString> fresh = std::exchange(m_fresh, {});
            for (const QString &key : fresh) {
                const auto pending = m_pending.constFind(key);
                if (pending != m_pending.constEnd() && !pending->started && failedForAll(key, *pending))
                    finish(key, QImage());
            }
            schedule();
        },
        Qt::QueuedConnection);
}

bool ImageLoader::failedForAll(const QString &key, const Pending &pending) const
{
    const qint64 now = Clock::current().now();
    bool waited = false;
    for (const Waiter &waiter : pending.waiters) {
        if (!waiter.live())
            continue;
        if (!m_failures.remembered(waiter.context, key, now))
            return false;
        waited = true;
    }
    return waited;
}

int ImageLoader::fairShare() const
{
    // The hosts with pictures to fetch: requests queued or running.
    qsizetype hosts = m_queues.size();
    for (auto it = m_runningPerHost.cbegin(); it != m_runningPerHost.cend(); ++it)
        hosts += m_queues.contains(it.key()) ? 0 : 1;
    return std::max(1, maxRequestsRunning / int(std::max<qsizetype>(1, hosts)));
}

QNetworkReply *ImageLoader::transferToDisplace(const QString &host, quint64 askedAt) const
{
    // Of the transfers of other hosts already running when the picture was
    // asked for, one of the host holding the most slots, the latest started
    // (it loses the least). A transfer asked for no later than the one it
    // would take gives way to none, so hosts that all wait alike never take
    // turns at throwing each other's transfers away.
    const Pending *chosen = nullptr;
    int chosenHeld = 0;
    for (const Pending &pending : m_pending) {
        const QNetworkReply *reply = pending.reply;
        if (!reply || reply->isFinished())
            continue;
        // A slot is being freed already.
        if (reply->property(displacedProperty).toBool())
            return nullptr;
        if (pending.startedAt > askedAt)
            continue;
        const QString other = hostOf(pending.url);
        if (other == host)
            continue;
        const int held = m_runningPerHost.value(other);
        if (!chosen || held > chosenHeld || (held == chosenHeld && pending.startedAt > chosen->startedAt)) {
            chosen = &pending;
            chosenHeld = held;
        }
    }
    return chosen ? chosen->reply.data() : nullptr;
}

void ImageLoader::schedule()
{
    // Hosts take turns; one whose slots are all taken is passed over, so a
    // host that answers slowly holds back only its own pictures. Once the
    // slots in all are taken, a host below its fair share starts all the
    // same: slow hosts holding every slot would otherwise keep a host that
    // answers at once waiting for their deadlines. So that many hosts cannot
    // open transfers without end that way, at the ceiling such a host takes
    // the slot of a transfer that ran before it asked (it may be a slow one)
    // instead. Every round starts a request, drops a host with nothing left,
    // passes over a host (at most once per host in a row) or ends the loop
    // to free a slot, so the loop ends.
    std::vector<QString> knownFailures;
    QPointer<QNetworkReply> displaced;
    std::size_t passedOver = 0;
    while (m_encodedBytes < maxEncodedBytes && passedOver < m_hostTurns.size()) {
        const QString host = m_hostTurns.front();
        m_hostTurns.pop_front();
        auto queue = m_queues.find(host);
        const int running = m_runningPerHost.value(host);
        const bool belowShare = running < maxRequestsPerHost && running < fairShare();
        const bool mayStart = running < maxRequestsPerHost
            && (m_requestsRunning < maxRequestsRunning
                || (belowShare && m_requestsRunning < maxRequestsInFlight));
        const bool mayDisplace = !mayStart && belowShare;
        bool started = false;
        if (queue != m_queues.end() && (mayStart || mayDisplace)) {
            while (!queue->empty() && !started && !displaced) {
                const QString key = queue->front();
                auto pending = m_pending.find(key);
                if (pending == m_pending.end() || pending->started) {
                    queue->pop_front();
                    continue;
                }
                // Views gone before their turn (a list scrolled past) cost no request.
                std::erase_if(pending->waiters, [](const Waiter &waiter) { return !waiter.live(); });
                if (pending->waiters.empty()) {
                    queue->pop_front();
                    m_pending.erase(pending);
                    continue;
                }
                // Nor do views whose screens saw the address fail; they are
                // told once the round is over, as telling them may ask anew.
                if (failedForAll(key, *pending)) {
                    queue->pop_front();
                    pending->started = true;
                    knownFailures.push_back(key);
                    continue;
                }
                if (!mayStart) {
                    // This host goes first once the slot is free.
                    displaced = transferToDisplace(host, pending->askedAt);
                    if (displaced)
                        m_hostTurns.push_front(host);
                    break;
                }
                queue->pop_front();
                fetch(key, host, *pending);
                started = true;
            }
        }
        if (displaced)
            break;
        if (queue == m_queues.end() || queue->empty()) {
            m_queues.remove(host);
            if (started)
                passedOver = 0;
            continue;
        }
        m_hostTurns.push_back(host);
        passedOver = started ? 0 : passedOver + 1;
    }
    for (const QString &key : knownFailures)
        finish(key, QImage());
    // It goes back to its host's queue as it ends (onReply), which schedules again.
    if (displaced && !displaced->isFinished()) {
        displaced->setProperty(displacedProperty, true);
        displaced->abort();
    }
}

void ImageLoader::fetch(const QString &key, const QString &host, Pending &pending)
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
    ++m_runningPerHost[host];
    pending.startedAt = ++m_transfersStarted;
    QNetworkReply *reply = network->get(request);
    pending.reply = reply;
    // Qt's time-out starts again at every byte; a picture dripped a byte at a
    // time would hold its slot for ever. Counted from the start of the transfer,
    // not from the queue, where the wait is no fault of the server.
    auto *deadline = new ClockTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &ClockTimer::timeout, reply, [reply]() {
        if (reply->isFinished())
            return;
        reply->setProperty(timedOutProperty, true);
        reply->abort();
    });
    deadline->start(m_options.transferDeadlineMs);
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
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, host]() { onReply(reply, key, host); });
}

void ImageLoader::onReply(QNetworkReply *reply, const QString &key, const QString &host)
{
    reply->deleteLater();
    --m_requestsRunning;
    if (--m_runningPerHost[host] <= 0)
        m_runningPerHost.remove(host);
    const QUrl url = reply->request().url();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    const bool refused = reply->property(refusedProperty).toBool();
    const bool cutShort
        = reply->property(timedOutProperty).toBool() || reply->property(abandonedProperty).toBool();
    if (reply->property(displacedProperty).toBool()) {
        // It gave its slot away: back to the front of its host's queue, its
        // host behind those waiting, and nothing of it kept.
        if (!fromCache)
            m_diskCache->remove(url);
        if (auto pending = m_pending.find(key); pending != m_pending.end()) {
            pending->started = false;
            auto queue = m_queues.find(host);
            if (queue == m_queues.end()) {
                queue = m_queues.insert(host, {});
                m_hostTurns.push_back(host);
            }
            queue->push_front(key);
        }
        schedule();
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    const bool ok = !refused && !cutShort && error == QNetworkReply::NoError
        && (status == 0 || (status >= 200 && status < 300));
    if (!ok) {
        // Whatever part of a refused or unfinished picture reached the disk does not stay.
        if (refused || (cutShort && !fromCache))
            m_diskCache->remove(url);
        emit requestFinished(url, fromCache);
        // What the server or the address decides fails again; a time-out, a
        // connection lost or refused, a 5xx, or a 408 or 429 (about the
        // moment, not the picture) may pass.
        const bool aboutTheMoment = status == 408 || status == 429;
        const bool lasting = refused || (status >= 400 && status < 500 && !aboutTheMoment)
            || error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError
            || error == QNetworkReply::ProtocolUnknownError;
        fail(key, lasting);
    } else if (const auto pending = m_pending.constFind(key);
               pending != m_pending.constEnd() && pending->fetchOnly) {
        // Stored by the network stack as the bytes arrived; nobody waits for pixels.
        m_failures.succeeded(key);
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
        // A stored copy must be whole: a file cut on disk without a length to
        // tell would otherwise be drawn in part on every start.
        const ImageDecoder::Limits limits { m_options.maxPicturePixels, job.fromCache };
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
        m_failures.succeeded(job.key);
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
            enqueue(job.key, job.url, true);
        }
    } else {
        // Nor is an answer that is no picture (or too large a one) kept to fail again.
        if (job.stored)
            m_diskCache->remove(job.url);
        emit requestFinished(job.url, job.fromCache);
        fail(job.key, true);
    }
    startDecodes();
}

void ImageLoader::fail(const QString &key, bool lasting)
{
    // Only views still waiting count, so a transfer aborted because no view
    // wanted it any more is nobody's failure.
    if (const auto pending = m_pending.constFind(key); pending != m_pending.constEnd()) {
        std::vector<QObject *> waiting;
        bool anyLive = false;
        for (const Waiter &waiter : pending->waiters) {
            anyLive = anyLive || waiter.live();
            if (waiter.context)
                waiting.push_back(waiter.context);
        }
        if (anyLive)
            m_failures.failed(key, waiting, Clock::current().now(), lasting);
    }
    finish(key, QImage());
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    const Pending pending = m_pending.take(key);
    for (const Waiter &waiter : pending.waiters)
        disconnect(waiter.gone);
    for (const Waiter &waiter : pending.waiters) {
        if (!waiter.live())
            continue;
        if (waiter.done)
            waiter.done(image);
    }
    emit delivered(pending.url);
}

} // namespace corvane
