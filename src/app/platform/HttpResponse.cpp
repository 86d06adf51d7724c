/*
 * Turns a body into text by the charset its content type names, or gives null so that the caller
 * can choose an encoding.
 */
#include "HttpResponse.h"

#include <QStringDecoder>

namespace corvane {

std::optional<QString> HttpResponse::decodeByNamedCharset(
    const QByteArray &bytes, const QByteArray &contentType)
{
    const int at = contentType.toLower().indexOf("charset=");
    if (at < 0)
        return std::nullopt;
    // Lowercasing keeps the length, so the index fits the original bytes too; 8 is the length of
    // "charset=".
    QByteArray name = contentType.mid(at + 8);
    const int end = name.indexOf(';');
    if (end >= 0)
        name = name.left(end);
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(bytes);
}

} // namespace corvane
