#pragma once

#include <QHash>
#include <QNetworkDiskCache>
#include <QUrl>

namespace corvane {

// A size-limited disk cache that, when full, removes the least recently used
// entries first (the stock cache removes the oldest written ones, so a poster
// seen on every start would fall out before a one-off picture).
class ImageDiskCache : public QNetworkDiskCache
{
    Q_OBJECT

public:
    explicit ImageDiskCache(QObject *parent = nullptr);

    // The file that holds the entry of an address (it may not exist).
    QString entryFile(const QUrl &url) const;

    // Every entry file is checked before the stock reader sees it: the header
    // of a damaged one (a count or length that the file cannot hold, a value of
    // a type no answer stores) is removed and the entry reported as absent, so
    // the picture is fetched again. Qt's reader reserves room for a list's
    // count before reading any of it: one damaged count asks for gigabytes.
    QNetworkCacheMetaData metaData(const QUrl &url) override;

    // An entry whose body is shorter or longer than the length its answer
    // announced (a file cut short, damaged on disk) is removed and reported
    // as absent, so the picture is fetched again instead of shown in part
    // (a cut JPEG still decodes, grey below the cut).
    QIODevice *data(const QUrl &url) override;
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void insert(QIODevice *device) override;
    bool remove(const QUrl &url) override;
    qint64 expire() override;
    qint64 cacheSize() const override;

private:
    static qint64 announcedLength(const QNetworkCacheMetaData &metaData);
    bool entryIsSound(const QString &path) const;
    // False, with the file removed, when the entry of the address is damaged.
    bool keepIfSound(const QUrl &url);

    struct FileEntry
    {
        QUrl url;
        qint64 size = 0;
    };

    // Recency per address, counted up on every write and hit.
    QHash<QUrl, quint64> m_lastUse;
    quint64 m_useCounter = 0;
    // Address of each cache file, read once from its header.
    QHash<QString, FileEntry> m_files;
    qint64 m_knownSize = -1;
};

} // namespace corvane
