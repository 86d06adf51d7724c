/*
 * Keeps each skin's continue-watching list as one JSON text in the preferences. keyForService
 * picks the key; add then reads and decodes the list, puts the new entry at its head and writes
 * the whole text back. Decoding is lenient, so damaged text gives a shorter or empty list, not an
 * error for the caller.
 */
#include "model/ContinueWatchingList.h"

#include "platform/PreferenceStore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace corvane {

QString ContinueWatchingList::keyForService(const QString &serviceName)
{
    // Names are compared exactly, case included. The returned keys address lists already stored,
    // so changing one would leave its old list unread.
    if (serviceName == QLatin1String("Varnel"))
        return QStringLiteral("varnel_continue_watching");
    if (serviceName == QLatin1String("Olvani Teskar"))
        return QStringLiteral("olvaniplus_continue_watching");
    if (serviceName == QLatin1String("Cadrix Video"))
        return QStringLiteral("cadrix_video_continue_watching");
    if (serviceName == QLatin1String("Drumel"))
        return QStringLiteral("drumel_continue_watching");
    if (serviceName == QLatin1String("Nomix"))
        return QStringLiteral("nomix_continue_watching");
    return {};
}

QList<ContinueWatchingEntry> ContinueWatchingList::decode(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qInfo().noquote() << "Error parsing continue watching list: " + error.errorString();
        return {};
    }
    if (!document.isArray()) {
        qInfo().noquote() << "Error parsing continue watching list: the stored value is not an array";
        return {};
    }
    QList<ContinueWatchingEntry> entries;
    for (const QJsonValue &element : document.array()) {
        Decoded<ContinueWatchingEntry> entry = ContinueWatchingEntry::fromJson(element);
        if (!entry) {
            qInfo().noquote() << "Error parsing continue watching entry: " + entry.error();
            // Going on here, where decodeList would stop, is what saves the good entries.
            continue;
        }
        entries.append(std::move(entry).value());
    }
    return entries;
}

QString ContinueWatchingList::encode(const QList<ContinueWatchingEntry> &entries)
{
    QJsonArray array;
    for (const ContinueWatchingEntry &entry : entries)
        array.append(entry.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<ContinueWatchingEntry> ContinueWatchingList::read(
    const PreferenceStore &preferences, const QString &key)
{
    // "[]" stands in for an absent list because empty text would not parse and would log an error.
    return decode(preferences.getString(key).value_or(QStringLiteral("[]")));
}

QList<ContinueWatchingEntry> ContinueWatchingList::withEntry(
    QList<ContinueWatchingEntry> entries, const ContinueWatchingEntry &entry)
{
    // Older entries go before the new one is added, or it would be removed too. With ten stored, a
    // known id gives 9 + 1 = 10 and nothing is cut; a new id gives 11 and the last one drops off.
    entries.removeIf([&](const ContinueWatchingEntry &e) { return e.videoId == entry.videoId; });
    entries.prepend(entry);
    if (entries.size() > maxEntries)
        entries.resize(maxEntries);
    return entries;
}

void ContinueWatchingList::add(
    PreferenceStore &preferences, const QString &key, const ContinueWatchingEntry &entry)
{
    // An empty key is keyForService's answer for a service without a list, so nothing is stored.
    if (key.isEmpty())
        return;
    // The text is rewritten from what decoded, so entries that could not be read are gone from the
    // store after this call.
    preferences.setString(key, encode(withEntry(read(preferences, key), entry)));
}

} // namespace corvane
