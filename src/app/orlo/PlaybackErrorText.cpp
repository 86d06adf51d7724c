#include "orlo/PlaybackErrorText.h"

namespace corvane {

namespace {

// The white space that ends an address: ASCII's, as a regular expression's \s.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isSchemeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return isLetter(c) || (u >= u'0' && u <= u'9') || u == u'+' || u == u'.' || u == u'-';
}

} // namespace

QString PlaybackErrorText::withoutAddresses(const QString &text)
{
    const qsizetype size = text.size();
    QString cleaned;
    cleaned.reserve(size);
    qsizetype copied = 0;
    // The first letter of the run of scheme characters that ends here, where an
    // address would start: a scheme is a letter and then scheme characters.
    qsizetype schemeStart = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u':' && schemeStart >= 0 && i + 3 < size && text.at(i + 1) == u'/' && text.at(i + 2) == u'/'
            && !isSpace(text.at(i + 3))) {
            qsizetype end = i + 3;
            while (end < size && !isSpace(text.at(end)))
                ++end;
            cleaned += QStringView(text).sliced(copied, schemeStart - copied);
            cleaned += QLatin1String("<address>");
            copied = end;
            schemeStart = -1;
            // text[end], if any, is white space: no scheme starts there.
            i = end;
            continue;
        }
        if (!isSchemeCharacter(c))
            schemeStart = -1;
        else if (schemeStart < 0 && isLetter(c))
            schemeStart = i;
    }
    cleaned += QStringView(text).sliced(copied);
    return cleaned;
}

} // namespace corvane
