#include "platform/PreferenceStore.h"

#include "corvane/BuildSettings.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace corvane {

namespace {

// JSON keeps texts, numbers and flags apart, so "33" and 33 stay distinct.
bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isBool())
            map.insert(it.key(), value.toBool());
        else if (value.isDouble())
            map.insert(it.key(), value.toInteger());
        else if (value.isString())
            map.insert(it.key(), value.toString());
    }
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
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
        default:
            object.insert(it.key(), value.toString());
            break;
        }
    }
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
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
{ }

PreferenceStore::PreferenceStore(const QString &filePath)
    : settings(std::make_unique<QSettings>(filePath, jsonFormat()))
{ }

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
    const QVariant value = settings->value(escapeKey(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant value = settings->value(escapeKey(key));
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toLongLong();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant value = settings->value(escapeKey(key));
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

bool PreferenceStore::contains(const QString &key) const
{
    if (key.isEmpty())
        return false;
    return settings->contains(escapeKey(key));
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    settings->setValue(escapeKey(key), value);
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    if (key.isEmpty())
        return;
    settings->setValue(escapeKey(key), value);
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    if (key.isEmpty())
        return;
    settings->setValue(escapeKey(key), value);
}

void PreferenceStore::remove(const QString &key)
{
    if (key.isEmpty())
        return; // QSettings would read an empty key as "everything"
    settings->remove(escapeKey(key));
}

void PreferenceStore::sync()
{
    settings->sync();
}

QString PreferenceStore::fileName() const
{
    return settings->fileName();
}

} // namespace corvane
