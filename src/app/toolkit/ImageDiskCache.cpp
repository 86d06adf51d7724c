#include "toolkit/ImageDiskCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace corvane {

namespace {
// Each stored entry carries a header besides its body; the stock cache counts it so too.
constexpr qint64 entryOverhead = 1024;
// How long a stored picture is used without asking the server again.
constexpr int keepDays = 30;
} // namespace

ImageDiskCache::ImageDiskCache(QObject *parent)
    : QNetworkDiskCache(parent)
{ }

qint64 ImageDiskCache::announcedLength(const QNetworkCacheMetaData &metaData)
{
    // A compressed answer announces the length of what was sent, not of what is stored.
    for (const auto &header : metaData.rawHeaders()) {
        if (header.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0
            && header.second.trimmed().compare("identity", Qt::CaseInsensitive) != 0)
            return -1;
    }
    for (const auto &header : metaData.rawHeaders()) {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 length = header.second.trimmed().toLongLong(&ok);
            return ok && length >= 0 ? length : -1;
        }
    }
    return -1;
}

QIODevice *ImageDiskCache::data(const QUrl &url)
{
    QIODevice *device = QNetworkDiskCache::data(url);
    if (!device)
        return nullptr;
    const qint64 announced = announcedLength(QNetworkDiskCache::metaData(url));
    if (announced >= 0 && device->size() != announced) {
        delete device;
        remove(url);
        return nullptr;
    }
    m_lastUse.insert(url, ++m_useCounter);
    return device;
}

QIODevice *ImageDiskCache::prepare(const QNetworkCacheMetaData &metaData)
{
    m_lastUse.insert(metaData.url(), ++m_useCounter);
    // Pictures behind an address rarely change, and most servers send no
    // freshness headers: without these a stored picture would count as stale
    // and be fetched again every time.
    QNetworkCacheMetaData kept = metaData;
    const QDateTime keepUntil = QDateTime::currentDateTimeUtc().addDays(keepDays);
    if (!kept.expirationDate().isValid() || kept.expirationDate() < keepUntil)
        kept.setExpirationDate(keepUntil);
    QNetworkCacheMetaData::RawHeaderList headers;
    for (const auto &header : kept.rawHeaders()) {
        if (header.first.compare("Cache-Control", Qt::CaseInsensitive) != 0
            && header.first.compare("Expires", Qt::CaseInsensitive) != 0)
            headers.append(header);
    }
    kept.setRawHeaders(headers);
    return QNetworkDiskCache::prepare(kept);
}

void ImageDiskCache::insert(QIODevice *device)
{
    const qint64 size = device ? device->size() : 0;
    // The stock cache expires before it moves the new file into place, so the
    // cache would stay over its limit until the next write: count the new entry
    // and expire again once it is there.
    QNetworkDiskCache::insert(device);
    if (m_knownSize >= 0)
        m_knownSize += size + entryOverhead;
    if (m_knownSize < 0 || m_knownSize >= maximumCacheSize()) {
        m_knownSize = -1;
        expire();
    }
}

qint64 ImageDiskCache::cacheSize() const
{
    return m_knownSize >= 0 ? m_knownSize : QNetworkDiskCache::cacheSize();
}

bool ImageDiskCache::remove(const QUrl &url)
{
    m_lastUse.remove(url);
    // The size is recounted at the next expiry.
    m_knownSize = -1;
    return QNetworkDiskCache::remove(url);
}

qint64 ImageDiskCache::expire()
{
    if (cacheDirectory().isEmpty())
        return 0;
    if (m_knownSize >= 0 && m_knownSize < maximumCacheSize())
        return m_knownSize;

    struct Candidate
    {
        QString path;
        qint64 size;
        qint64 modified;
        quint64 lastUse = 0;
    };
    std::vector<Candidate> candidates;
    qint64 total = 0;
    QDirIterator it(cacheDirectory(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files still being written lie under "prepared" and are not entries yet.
        if (!path.endsWith(QLatin1String(".d")) || path.contains(QLatin1String("/prepared/")))
            continue;
        const QFileInfo info = it.fileInfo();
        total += info.size();
        candidates.push_back({ path, info.size(), info.lastModified().toMSecsSinceEpoch() });
    }

    if (total > maximumCacheSize()) {
        // Only now is the address of each file needed, to rank it by its last use.
        QHash<QString, FileEntry> known;
        for (Candidate &candidate : candidates) {
            FileEntry entry = m_files.value(candidate.path);
            if (entry.url.isEmpty() || entry.size != candidate.size) {
                entry.url = fileMetaData(candidate.path).url();
                entry.size = candidate.size;
            }
            candidate.lastUse = m_lastUse.value(entry.url, 0);
            known.insert(candidate.path, entry);
        }
        m_files = known;
        // Entries not used in this run go first, oldest written first; then by last use.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
            if (a.lastUse != b.lastUse)
                return a.lastUse < b.lastUse;
            return a.modified < b.modified;
        });
        const qint64 goal = maximumCacheSize() * 9 / 10;
        for (const Candidate &candidate : candidates) {
            if (total <= goal)
                break;
            if (QFile::remove(candidate.path)) {
                total -= candidate.size;
                m_lastUse.remove(m_files.take(candidate.path).url);
            }
        }
    }
    m_knownSize = total;
    return total;
}

} // namespace corvane
