#include "toolkit/ImageDiskCache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace corvane {

namespace {
// Each stored entry carries a header besides its body; the stock cache counts it so too.
constexpr qint64 entryOverhead = 1024;
// How long a stored picture is used without asking the server again.
constexpr int keepDays = 30;

// How the stock cache lays out its folder and starts each entry file.
constexpr qint32 entryMarker = 0xe8;
constexpr qint32 entryFormat = 8;
const QLatin1String dataFolder("data8/");
constexpr quint32 nullLength = 0xffffffffu;

// Reads an entry file's header as the stock cache writes it (QDataStream, big
// endian), checking each count and length against what is left of the file
// and keeping none of the values. Any read that fails leaves it not ok.
class EntryReader
{
public:
    explicit EntryReader(QIODevice &device)
        : m_device(device)
    { }

    bool ok() const { return m_ok; }

    template <typename T> T number()
    {
        uchar raw[sizeof(T)];
        if (!m_ok || m_device.read(reinterpret_cast<char *>(raw), sizeof(T)) != qint64(sizeof(T))) {
            m_ok = false;
            return T();
        }
        return qFromBigEndian<T>(raw);
    }

    // QByteArray and QUrl (its encoded form): a length, then as many bytes.
    void bytes()
    {
        const quint32 length = number<quint32>();
        if (length != nullLength)
            skip(length);
    }

    // QString: a length in bytes of UTF-16, then the characters. True when
    // they are the expected text.
    bool text(QStringView expected = {})
    {
        const quint32 length = number<quint32>();
        if (!m_ok || length == nullLength)
            return false;
        if (length % 2 != 0) {
            m_ok = false;
            return false;
        }
        if (length != quint32(expected.size()) * 2) {
            skip(length);
            return false;
        }
        QString read(expected.size(), Qt::Uninitialized);
        if (m_device.read(reinterpret_cast<char *>(read.data()), length) != length) {
            m_ok = false;
            return false;
        }
        qFromBigEndian<quint16>(read.constData(), read.size(), read.data());
        return read == expected;
    }

    void dateTime()
    {
        number<qint64>(); // day
        number<quint32>(); // time of day
        const qint8 spec = number<qint8>();
        if (spec == Qt::OffsetFromUTC) {
            number<qint32>();
        } else if (spec == Qt::TimeZone && text(u"OffsetFromUtc")) {
            // A zone by offset carries its name, offset, names, country and comment.
            text();
            number<qint32>();
            text();
            text();
            number<qint32>();
            text();
        }
    }

    // The cache stores an answer's status code and reason phrase; a damaged
    // type may name a list that its made-up count would reserve room for.
    void variant()
    {
        const quint32 type = number<quint32>();
        number<qint8>(); // null flag
        if (!m_ok)
            return;
        switch (type) {
        case QMetaType::UnknownType:
            break; // an empty value: nothing follows
        case QMetaType::Bool:
            skip(1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
            skip(4);
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            skip(8);
            break;
        case QMetaType::QString:
            text();
            break;
        case QMetaType::QByteArray:
        case QMetaType::QUrl:
            bytes();
            break;
        case QMetaType::QDateTime:
            dateTime();
            break;
        default:
            m_ok = false;
        }
    }

    // A compressed body: a length, then the length it inflates to and the data.
    void compressed(qint64 maxInflated)
    {
        const quint32 length = number<quint32>();
        if (!m_ok || length == nullLength || length < 4) {
            skip(length == nullLength ? 0 : length);
            return;
        }
        if (qint64(number<quint32>()) > maxInflated)
            m_ok = false;
        skip(length - 4);
    }

private:
    qint64 left() const { return m_device.size() - m_device.pos(); }

    void skip(qint64 length)
    {
        if (!m_ok || length > left() || m_device.skip(length) != length)
            m_ok = false;
    }

    QIODevice &m_device;
    bool m_ok = true;
};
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

QString ImageDiskCache::entryFile(const QUrl &url) const
{
    if (!url.isValid() || cacheDirectory().isEmpty())
        return {};
    // The stock cache names a file after the start of the SHA-1 of the address
    // without password and fragment, in base 36, one folder per last character.
    QUrl clean = url;
    clean.setPassword({});
    clean.setFragment({});
    const QByteArray hash = QCryptographicHash::hash(clean.toEncoded(), QCryptographicHash::Sha1);
    const QByteArray id = QByteArray::number(qFromUnaligned<qlonglong>(hash.constData()), 36).left(8);
    const uint folder = uint(id.back()) % 16;
    return cacheDirectory() + dataFolder + QString::number(folder, 16) + QLatin1Char('/') + QLatin1String(id)
        + QLatin1String(".d");
}

bool ImageDiskCache::entryIsSound(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // nothing there
    EntryReader in(file);
    if (in.number<qint32>() != entryMarker || in.number<qint32>() != entryFormat)
        return false;
    // Older stream versions lay out dates differently; newer ones this Qt cannot read.
    const qint32 streamVersion = in.number<qint32>();
    if (streamVersion < QDataStream::Qt_5_2 || streamVersion > QDataStream::Qt_DefaultCompiledVersion)
        return false;
    in.bytes(); // address
    in.dateTime(); // expiry
    in.dateTime(); // last modified
    in.number<qint8>(); // saved to disk
    // Every attribute and header takes some bytes, so a made-up count runs
    // out of file after a few steps.
    for (quint32 count = in.number<quint32>(); in.ok() && count > 0; --count) {
        in.number<qint32>();
        in.variant();
    }
    for (quint32 count = in.number<quint32>(); in.ok() && count > 0; --count) {
        in.bytes();
        in.bytes();
    }
    if (in.number<qint8>() != 0) // compressed: no entry inflates to more than the whole cache
        in.compressed(maximumCacheSize());
    return in.ok();
}

bool ImageDiskCache::keepIfSound(const QUrl &url)
{
    const QString path = entryFile(url);
    if (path.isEmpty() || entryIsSound(path))
        return true;
    remove(url);
    return false;
}

QNetworkCacheMetaData ImageDiskCache::metaData(const QUrl &url)
{
    if (!keepIfSound(url))
        return {};
    return QNetworkDiskCache::metaData(url);
}

QIODevice *ImageDiskCache::data(const QUrl &url)
{
    if (!keepIfSound(url))
        return nullptr;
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
                if (!entryIsSound(candidate.path)) {
                    // Damaged: removed now, as reading it would.
                    if (QFile::remove(candidate.path))
                        total -= candidate.size;
                    candidate.path.clear();
                    continue;
                }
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
            if (!candidate.path.isEmpty() && QFile::remove(candidate.path)) {
                total -= candidate.size;
                m_lastUse.remove(m_files.take(candidate.path).url);
            }
        }
    }
    m_knownSize = total;
    return total;
}

} // namespace corvane
