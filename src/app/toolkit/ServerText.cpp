/*
 * Filters text one UTF-16 unit at a time before it reaches a widget or a console, and draws it in
 * a label that can elide. The prepared function does the main work: it drops or replaces control
 * characters and balances direction marks by counting what is open. The tooltip and button helpers
 * add their own escaping to its one-line result, while the console helper has a loop of its own
 * that strips marks instead of balancing them. ServerLabel keeps the prepared text whole and, in
 * one-line mode, elides it afresh at each paint, so a resize needs no new text.
 */
#include "toolkit/ServerText.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace corvane {

namespace {

// The embedding and override marks run without a gap from 0x202A to 0x202E, and the isolates from
// 0x2066 to 0x2069. forConsole tests them as two ranges and relies on that.
constexpr char16_t kLeftToRightEmbedding = 0x202A;
constexpr char16_t kRightToLeftEmbedding = 0x202B;
constexpr char16_t kPopDirectionalFormatting = 0x202C;
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;
constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// Takes in C0, DEL and C1, so both ESC (0x1B) and the single-character CSI (0x9B) count as
// controls.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0x2028 || c == 0x2029 || c == 0x85;
}

} // namespace

QString ServerText::prepared(const QString &text, Lines lines)
{
    QString out;
    out.reserve(text.size() + 8);
    // These count marks still open at this point in the text. Neither goes below zero, because a
    // pop is kept only when its count is above zero.
    int openEmbeddings = 0;
    bool directed = false;
    int openIsolates = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Must come before the control test: \n, \r, \t and 0x85 are controls too, and dropping
        // them would turn "one\ntwo" into "onetwo". With Lines::Many, \r is dropped so that \r\n
        // gives one line break.
        if (isLineBreak(c)) {
            if (lines != Lines::Many)
                out.append(QLatin1Char(' '));
            else if (c == u'\t')
                out.append(QLatin1Char(' '));
            else if (c != u'\r')
                out.append(QLatin1Char('\n'));
            continue;
        }
        if (isControl(c))
            continue;
        switch (c) {
        case kLeftToRightEmbedding:
        case kRightToLeftEmbedding:
        case kLeftToRightOverride:
        case kRightToLeftOverride:
            ++openEmbeddings;
            break;
        case kPopDirectionalFormatting:
            // A pop with nothing open would close what surrounds the text.
            if (openEmbeddings == 0)
                continue;
            --openEmbeddings;
            break;
        case kLeftToRightIsolate:
        case kRightToLeftIsolate:
        case kFirstStrongIsolate:
            ++openIsolates;
            break;
        // As with embeddings, an unmatched pop is dropped. The continue goes on to the next
        // character, so a dropped pop does not set `directed` either.
        case kPopDirectionalIsolate:
            if (openIsolates == 0)
                continue;
            --openIsolates;
            break;
        default:
            out.append(ch);
            continue;
        }
        directed = true;
        out.append(ch);
    }
    // One closer is added for each mark left open. For example, A, 0x202E, B gains 0x202C here,
    // and the whole is then wrapped in 0x2068 and 0x2069.
    for (; openEmbeddings > 0; --openEmbeddings)
        out.append(QChar(kPopDirectionalFormatting));
    for (; openIsolates > 0; --openIsolates)
        out.append(QChar(kPopDirectionalIsolate));
    // Text without explicit direction marks stays as it came; text with them
    // is isolated as a whole.
    if (directed)
        out = QChar(kFirstStrongIsolate) + out + QChar(kPopDirectionalIsolate);
    return out;
}

QString ServerText::toolTip(const QString &text)
{
    const QString line = prepared(text, Lines::One);
    // The test runs on the prepared line, since that is the string Qt will see. The conversion
    // escapes the markup characters, and WhiteSpaceNormal still lets a long tooltip wrap.
    return Qt::mightBeRichText(line) ? Qt::convertFromPlainText(line, Qt::WhiteSpaceNormal) : line;
}

QString ServerText::buttonText(const QString &text)
{
    // Doubling comes last, on the text to be shown: "R&B" becomes "R&&B", which a button draws as
    // "R&B".
    return prepared(text, Lines::One).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ServerText::forConsole(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isLineBreak(c))
            out.append(QLatin1Char(' '));
        else if (isControl(c) || (c >= kLeftToRightEmbedding && c <= kRightToLeftOverride)
            || (c >= kLeftToRightIsolate && c <= kPopDirectionalIsolate))
            continue;
        else
            out.append(ch);
    }
    return out;
}

ServerLabel::ServerLabel(QWidget *parent, ServerText::Lines lines)
    : QLabel(parent)
    , m_lines(lines)
{
    // Fixed before any text is set, so QLabel never has to guess whether the text is markup.
    QLabel::setTextFormat(Qt::PlainText);
    setWordWrap(lines != ServerText::Lines::One);
}

ServerLabel::ServerLabel(const QString &text, QWidget *parent, ServerText::Lines lines)
    : ServerLabel(parent, lines)
{
    setText(text);
}

void ServerLabel::setText(const QString &text)
{
    m_text = ServerText::prepared(text, m_lines);
    QLabel::setText(m_text);
}

QString ServerLabel::shownText() const
{
    if (m_lines != ServerText::Lines::One)
        return m_text;
    // The same box as in paintEvent; the two must stay equal, or the text would be elided for a
    // width other than the one it is drawn in.
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(m_text, Qt::ElideRight, box.width());
}

QSize ServerLabel::minimumSizeHint() const
{
    // QLabel's own hint covers the whole unelided text. Taking the smaller width lets a short
    // title keep its natural minimum.
    const QSize hint = QLabel::minimumSizeHint();
    if (m_lines != ServerText::Lines::One)
        return hint;
    // A few characters and the ellipsis: a layout may give it less than the whole title.
    return QSize(
        std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("MMM…"))), hint.height());
}

void ServerLabel::paintEvent(QPaintEvent *event)
{
    if (m_lines != ServerText::Lines::One) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel would paint the full text, so one-line mode paints everything itself, including the
    // frame. The alignment is mirrored for right-to-left layouts, and no mnemonic flag is passed,
    // so an ampersand is drawn as it stands.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, box, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
        isEnabled(), shownText(), foregroundRole());
}

} // namespace corvane
