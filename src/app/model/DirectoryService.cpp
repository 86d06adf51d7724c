/*
 * Decodes the directory server's services and turns their colour text into a colour.
 * ServiceList::fromJson walks the array, decodes one service at a time and merges repeated names.
 * Only a missing name is an error; other bad values are dropped, and canOpen later tells whether
 * the service is complete.
 */
#include "model/DirectoryService.h"

#include "model/JsonReader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace corvane {

namespace {

// A value of the wrong kind reads as absent and raises no error, which keeps the service in the
// list.
std::optional<QString> textOrNone(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

Decoded<DirectoryService> DirectoryService::fromJson(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!json.isObject() || !name.isString())
        return Decoded<DirectoryService>::failure(QStringLiteral("a service without a name"));
    DirectoryService service;
    service.name = name.toString();
    service.url = textOrNone(object, "url");
    service.logo = textOrNone(object, "logo");
    service.icon = textOrNone(object, "icon");
    service.primaryColor = textOrNone(object, "primarycolor");
    return service;
}

bool DirectoryService::canOpen() const
{
    // Tests presence only: an empty text counts as a value.
    return url && logo && icon && primaryColor;
}

QColor DirectoryService::colorFromHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    // The "FF" in front supplies the alpha for six digits: "#102030" reads as FF102030. With eight
    // digits, "#80102030" reads as FF80102030, and the masks below ignore the extra FF, leaving
    // alpha 80.
    const qulonglong value = (QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    // Not hexadecimal (or longer than a number holds): the skin opens black
    // rather than not at all.
    if (!ok || digits.contains(QLatin1Char(' ')) || digits.startsWith(QLatin1Char('+'))
        || digits.startsWith(QLatin1Char('-')))
        return QColor(Qt::black);
    return QColor::fromRgb(
        int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int((value >> 24) & 0xFF));
}

ServiceList ServiceList::fromJson(const QByteArray &body)
{
    ServiceList list;
    const Decoded<QJsonArray> array = jsonArrayOf(body);
    if (!array) {
        list.error = array.error();
        return list;
    }
    // Where each name sits, so that a long list with many repeats stays linear.
    QHash<QString, qsizetype> place;
    for (const QJsonValue &element : *array) {
        Decoded<DirectoryService> service = DirectoryService::fromJson(element);
        if (!service) {
            list.error = service.error();
            // The services gathered so far stay in the list beside the error, so a caller can have
            // both.
            break;
        }
        // A name met again keeps its first place with the later values.
        const auto it = place.constFind(service->name);
        // For A, B, A the list is A, B, with A holding the values of the third entry.
        if (it != place.cend()) {
            list.services[*it] = std::move(service).value();
        } else {
            // Must precede the append: the size is still the index the service will get, and its
            // name has not yet been moved away.
            place.insert(service->name, list.services.size());
            list.services.append(std::move(service).value());
        }
    }
    return list;
}

} // namespace corvane
