/*
 * Decodes a user comment from JSON and unpacks its Base64 text. Undecodable text costs only the
 * content, with a console line, while an entry of the wrong kind fails the whole comment.
 */
#include "model/Comment.h"

#include "model/JsonReader.h"

#include <QDebug>
#include <QStringDecoder>

namespace corvane {

std::optional<QString> Comment::decodeContent(const QString &encoded)
{
    QByteArray text = encoded.toUtf8();
    text.replace('\n', QByteArray());
    // Maps the URL alphabet onto the standard one, so a single decoder setting serves both.
    text.replace('-', '+').replace('_', '/');
    const auto bytes = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

Decoded<Comment> Comment::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Comment");
    Comment c;
    // A missing or null content is decoded as the word "null": that is valid Base64, but its bytes
    // 9E E9 65 are not UTF-8, so the content ends up empty.
    const QJsonValue raw = in.value("content");
    QString text;
    if (raw.isUndefined() || raw.isNull())
        text = QStringLiteral("null");
    else if (raw.isString())
        text = raw.toString();
    else if (raw.isBool())
        text = raw.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (raw.isDouble())
        text = QString::number(raw.toDouble());
    const std::optional<QString> content = decodeContent(text);
    if (!content)
        qInfo().noquote() << "Comment content is not valid Base64 of UTF-8 text";
    c.content = content.value_or(QString());

    // Read for its kind only; the record has no id.
    in.wholeOrNone("id");
    c.user = in.textOrNone("user");
    c.image = in.textOrNone("image");
    in.textOrNone("content"); // a content of another kind fails the comment
    c.created = in.textOrNone("created");
    c.enabled = in.flagOrNone("enabled");
    return in.result(std::move(c));
}

} // namespace corvane
