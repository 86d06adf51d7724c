#include "ErrorText.h"

#include <QRegularExpression>
#include <QString>

namespace orlo::media {

namespace {

// ASCII's white space, as a regular expression's \s.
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

bool isSlash(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The first index at or after `from` whose character passes `test`, or the
// text's size. Asked with `from` never decreasing, it walks the text once.
template <typename Test> class NextWhere
{
public:
    NextWhere(const QString &text, Test test)
        : text(text)
        , test(test)
    { }

    qsizetype from(qsizetype start)
    {
        if (found < start) {
            found = start;
            while (found < text.size() && !test(text.at(found)))
                ++found;
        }
        return found;
    }

private:
    const QString &text;
    Test test;
    qsizetype found = -1;
};

// Where an address that starts at `at` ends, or -1 when none starts there.
// Addresses are: a scheme, "://" and what follows up to white space; a quoted
// text with a slash or backslash inside; and a slash after white space (or at
// the start) with more after it up to white space. Each check is a step or
// two of the cursors, so the whole text takes one pass however it is made.
class AddressFinder
{
public:
    explicit AddressFinder(const QString &text)
        : text(text)
    { }

    qsizetype endAt(qsizetype at)
    {
        const QChar c = text.at(at);
        const qsizetype size = text.size();
        if (isLetter(c)) {
            const qsizetype colon = schemeEnd.from(at);
            if (colon + 2 < size && text.at(colon) == u':' && text.at(colon + 1) == u'/'
                && text.at(colon + 2) == u'/')
                return spaceFrom(colon + 3);
            return -1;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype close = (c == u'"' ? doubleQuote : singleQuote).from(at + 1);
            if (close < size && slash.from(at + 1) < close)
                return close + 1;
            return -1;
        }
        if (c == u'/' && (at == 0 || isSpace(text.at(at - 1))) && at + 1 < size && !isSpace(text.at(at + 1)))
            return spaceFrom(at + 1);
        return -1;
    }

private:
    qsizetype spaceFrom(qsizetype start) { return space.from(start); }

    const QString &text;
    NextWhere<bool (*)(QChar)> schemeEnd { text, [](QChar c) { return !isSchemeCharacter(c); } };
    NextWhere<bool (*)(QChar)> space { text, isSpace };
    NextWhere<bool (*)(QChar)> slash { text, isSlash };
    NextWhere<bool (*)(QChar)> doubleQuote { text, [](QChar c) { return c == u'"'; } };
    NextWhere<bool (*)(QChar)> singleQuote { text, [](QChar c) { return c == u'\''; } };
};

} // namespace

std::string withoutAddresses(const std::string &text)
{
    const QString original = QString::fromStdString(text);
    QString cleaned;
    cleaned.reserve(original.size());
    AddressFinder addresses(original);
    for (qsizetype at = 0; at < original.size();) {
        const qsizetype end = addresses.endAt(at);
        if (end < 0)
            cleaned += original.at(at++);
        else
            at = end;
    }
    // Runs of white space are single spaces after this, so the second pattern
    // stays linear too.
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    static const QRegularExpression spaceBeforePunctuation(QStringLiteral(R"(\s+([.,:;!?]))"));
    cleaned.replace(spaces, QStringLiteral(" "));
    cleaned.replace(spaceBeforePunctuation, QStringLiteral("\\1"));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? std::string("Unknown error") : cleaned.toStdString();
}

} // namespace orlo::media
