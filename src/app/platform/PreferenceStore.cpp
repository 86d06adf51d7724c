#include "platform/PreferenceStore.h"

#include "corvane/BuildSettings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>

namespace corvane {

namespace {

// A file that does not read is moved aside rather than overwritten by the
// next write, so that what it held can still be recovered by hand.
void keepAside(const QString &path, const char *why)
{
    if (path.isEmpty())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(path, aside) || QFile::copy(path, aside))
        qWarning().noquote() << QStringLiteral(
            "Preferences file %1 %2; kept it as %3 and started with defaults")
                                    .arg(path, QLatin1String(why), aside);
    else
        qWarning().noquote() << QStringLiteral(
            "Preferences file %1 %2 and could not be kept aside; started with defaults")
                                    .arg(path, QLatin1String(why));
}

// JSON keeps texts, numbers and flags apart, so "33" and 33 stay distinct.
bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    if (PreferenceStore::parse(device.readAll(), map))
        return true;
    // Starting empty, not failing: a failed read would still be overwritten.
    map.clear();
    auto *file = qobject_cast<QFile *>(&device);
    keepAside(file ? file->fileName() : QString(), "could not be read");
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    return device.write(PreferenceStore::serialize(map)) >= 0;
}

struct FailureReport
{
    std::function<void(const QString &)> handler;
    bool reported = false;
};

FailureReport &failureReport()
{
    static FailureReport report;
    return report;
}

// Values held for this run only, by absolute file path, then by stored key.
struct RunOnlyValues
{
    QMutex mutex;
    QHash<QString, QHash<QString, QVariant>> byFile;
    // One settings object per file whose write failed, never deleted: while
    // it lives, QSettings keeps the file's unwritten changes in memory and
    // every store opened later on the file shares them. Without it, a file
    // that does not exist yet is forgotten with its changes when the last
    // store on it goes.
    QHash<QString, QSettings *> heldFiles;
};

RunOnlyValues &runOnly()
{
    static RunOnlyValues *values = new RunOnlyValues; // lives as long as the process
    return *values;
}

QSettings::Format jsonFormat()
{
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
    return format;
}

} // namespace

PreferenceStore::PreferenceStore()
    : settings(std::make_unique<QSettings>(jsonFormat(), QSettings::UserScope,
        QString::fromUtf8(build::organizationName), QString::fromUtf8(build::applicationName)))
{
    prepare();
}

PreferenceStore::PreferenceStore(const QString &filePath)
    : settings(std::make_unique<QSettings>(filePath, jsonFormat()))
{
    prepare();
}

PreferenceStore::~PreferenceStore()
{
    // QSettings would write on its own when it goes, without a word on failure.
    if (m_changed)
        sync();
}

void PreferenceStore::setWriteFailureHandler(std::function<void(const QString &line)> handler)
{
    FailureReport &report = failureReport();
    report.handler = std::move(handler);
    report.reported = false;
}

void PreferenceStore::prepare()
{
    // Every write goes to a new file that then takes the old one's place, so
    // that a crash in the middle of a write leaves the previous file whole.
    settings->setAtomicSyncRequired(true);
    m_file = QFileInfo(settings->fileName()).absoluteFilePath();
    // An empty file is never written, so one found is damaged; a file that
    // holds anything is judged when it is read.
    const QFileInfo info(settings->fileName());
    if (info.isFile() && info.size() == 0)
        keepAside(info.filePath(), "is empty");
}

QByteArray PreferenceStore::serialize(const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QVariant &value = it.value();
        switch (value.typeId()) {
        case QMetaType::Bool:
            object.insert(it.key(), value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            object.insert(it.key(), value.toLongLong());
            break;
        case QMetaType::QJsonValue:
            // A value no reader takes, kept as the file had it.
            object.insert(it.key(), value.toJsonValue());
            break;
        default:
            object.insert(it.key(), value.toString());
            break;
        }
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool PreferenceStore::parse(const QByteArray &bytes, QSettings::SettingsMap &map)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isBool()) {
            map.insert(it.key(), value.toBool());
        } else if (value.isString()) {
            map.insert(it.key(), value.toString());
        } else if (value.isDouble() && double(value.toInteger()) == value.toDouble()) {
            map.insert(it.key(), value.toInteger());
        } else {
            // A fraction, a list, an object or a null under a key: no reader
            // takes it, so it reads as absent, but it stays in the file as it
            // was rather than being rewritten as 0 or dropped.
            map.insert(it.key(), QVariant::fromValue(value));
        }
    }
    return true;
}

QSettings::Format PreferenceStore::format()
{
    return jsonFormat();
}

void PreferenceStore::setDirectory(const QString &directory)
{
    QSettings::setPath(jsonFormat(), QSettings::UserScope, directory);
}

QString PreferenceStore::escapeKey(const QString &key)
{
    // QSettings reads "/" and "\" as group separators and folds repeated ones;
    // "%" is escaped first so that the mapping is one to one.
    QString escaped = key;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant value = this->value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant value = this->value(key);
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toLongLong();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant value = this->value(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

QVariant PreferenceStore::value(const QString &key) const
{
    const QString stored = escapeKey(key);
    RunOnlyValues &held = runOnly();
    {
        QMutexLocker lock(&held.mutex);
        const auto file = held.byFile.constFind(m_file);
        if (file != held.byFile.constEnd()) {
            const auto found = file->constFind(stored);
            if (found != file->constEnd())
                return *found;
        }
    }
    return settings->value(stored);
}

bool PreferenceStore::contains(const QString &key) const
{
    if (key.isEmpty())
        return false;
    return value(key).isValid();
}

void PreferenceStore::setString(const QString &key, const QString &value, Keep keep)
{
    set(key, value, keep);
}

void PreferenceStore::setInt(const QString &key, qint64 value, Keep keep)
{
    set(key, value, keep);
}

void PreferenceStore::setBool(const QString &key, bool value, Keep keep)
{
    set(key, value, keep);
}

void PreferenceStore::set(const QString &key, const QVariant &value, Keep keep)
{
    if (key.isEmpty())
        return;
    const QString stored = escapeKey(key);
    RunOnlyValues &held = runOnly();
    {
        QMutexLocker lock(&held.mutex);
        if (keep == Keep::ForThisRun) {
            held.byFile[m_file].insert(stored, value);
        } else if (held.byFile.contains(m_file)) {
            held.byFile[m_file].remove(stored);
        }
    }
    m_changed = true;
    // Held for this run, the key leaves the file: it must not outlive the run.
    if (keep == Keep::ForThisRun)
        settings->remove(stored);
    else
        settings->setValue(stored, value);
}

void PreferenceStore::remove(const QString &key)
{
    if (key.isEmpty())
        return; // QSettings would read an empty key as "everything"
    const QString stored = escapeKey(key);
    RunOnlyValues &held = runOnly();
    {
        QMutexLocker lock(&held.mutex);
        const auto file = held.byFile.find(m_file);
        if (file != held.byFile.end())
            file->remove(stored);
    }
    m_changed = true;
    settings->remove(stored);
}

bool PreferenceStore::isHeldForThisRun(const QString &key) const
{
    RunOnlyValues &held = runOnly();
    QMutexLocker lock(&held.mutex);
    const auto file = held.byFile.constFind(m_file);
    return file != held.byFile.constEnd() && file->contains(escapeKey(key));
}

void PreferenceStore::holdAfterFailure()
{
    RunOnlyValues &held = runOnly();
    QMutexLocker lock(&held.mutex);
    if (!held.heldFiles.contains(m_file))
        held.heldFiles.insert(m_file, new QSettings(m_file, jsonFormat()));
}

bool PreferenceStore::sync()
{
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    holdAfterFailure();
    FailureReport &report = failureReport();
    const QString folder = QDir::toNativeSeparators(QFileInfo(settings->fileName()).absolutePath());
    if (!report.reported) {
        report.reported = true;
        qWarning().noquote() << "Preferences could not be written to" << settings->fileName();
        if (report.handler)
            report.handler(QStringLiteral("Could not save your settings in %1: they last until the program "
                                          "closes")
                               .arg(folder));
    }
    return false;
}

QString PreferenceStore::fileName() const
{
    return settings->fileName();
}

} // namespace corvane
