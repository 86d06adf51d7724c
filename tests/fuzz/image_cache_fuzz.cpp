// A picture's entry in the image cache as it lies on disk, damaged any way:
// the input replaces the file of a stored entry, and a fresh cache (as at the
// next start) reads it. Its body is handed out only at the length its answer
// announced; anything else is dropped so that the picture is fetched again.
#include "FuzzSupport.h"
#include "toolkit/ImageDiskCache.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QNetworkCacheMetaData>
#include <QTemporaryDir>
#include <memory>

using corvane::ImageDiskCache;

namespace {

const QUrl address(QStringLiteral("http://127.0.0.1:1/poster/7.jpg"));
QTemporaryDir *folder = nullptr;
QString entryFile;

// What the answer said its body's length was; -1 when it said nothing usable.
qint64 announcedLength(const QNetworkCacheMetaData &meta)
{
    qint64 length = -1;
    for (const auto &[name, value] : meta.rawHeaders()) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0
            && value.trimmed().compare("identity", Qt::CaseInsensitive) != 0)
            return -1;
        if (length < 0 && name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 number = value.trimmed().toLongLong(&ok);
            length = ok && number >= 0 ? number : -1;
        }
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    corvane::fuzz::silenceConsole();
    new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    // One real entry, to learn where the cache keeps it.
    ImageDiskCache cache;
    cache.setCacheDirectory(folder->path());
    QNetworkCacheMetaData meta;
    meta.setUrl(address);
    meta.setSaveToDisk(true);
    meta.setRawHeaders({ { "Content-Type", "image/jpeg" }, { "Content-Length", "4" } });
    QIODevice *device = cache.prepare(meta);
    FUZZ_CHECK(device);
    device->write("abcd");
    cache.insert(device);
    QDirIterator it(folder->path(), { QStringLiteral("*.d") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/prepared/")))
            entryFile = path;
    }
    FUZZ_CHECK(!entryFile.isEmpty());
    // The cache checks a file before Qt reads it only where Qt keeps it.
    FUZZ_CHECK(cache.entryFile(address) == entryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(entryFile);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ImageDiskCache cache;
    cache.setCacheDirectory(folder->path());
    const QNetworkCacheMetaData meta = cache.metaData(address);
    const qint64 announced = meta.isValid() ? announcedLength(meta) : -1;
    std::unique_ptr<QIODevice> body(cache.data(address));
    if (body && announced >= 0)
        FUZZ_CHECK(body->size() == announced);
    if (body)
        (void)body->readAll();
    (void)cache.cacheSize();
    (void)cache.expire();
    return 0;
}
