#pragma once

#include <QString>

namespace corvane {

// Comment text travels as Base64 of its UTF-8 bytes: the standard alphabet
// with "=" padding, on one line. (Reading it back is `Comment::decodeContent`.)
class CommentText
{
public:
    static QString encode(const QString &text)
    {
        return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64Encoding));
    }
};

} // namespace corvane
