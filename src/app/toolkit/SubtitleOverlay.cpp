/*
 * Picks the cue for the current position, strips its markup and paints the result in a box along
 * the bottom edge. Both setCues and setPosition end in the same lookup, which caches the display
 * text, so painting never searches the cues. The position is remembered across cue changes, so the
 * two setters may be called in either order.
 */
#include "SubtitleOverlay.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

// Every run from `open` to the next `close` removed; an opening with no
// closing after it stays. In one pass: a cue full of openings that never
// close costs no more than its length.
QString withoutRuns(const QString &text, QStringView open, QChar close)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = text.indexOf(open, at);
        if (start < 0)
            break;
        // The search starts past the opening, and the first closer ends the run. If none is left,
        // no later opening can have one either, so the loop stops and the rest, such as "1 < 2",
        // is kept whole.
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0)
            break;
        out.append(QStringView(text).mid(at, start - at));
        at = end + 1;
    }
    out.append(QStringView(text).mid(at));
    return out;
}

} // namespace

SubtitleOverlay::SubtitleOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SubtitleOverlay::setCues(std::optional<QList<SubtitleParser::Cue>> cues)
{
    m_cues = std::move(cues);
    // Looks up the stored position again, so new cues show at once without waiting for the next
    // position.
    setPosition(m_position);
    update();
}

void SubtitleOverlay::setPosition(qint64 position)
{
    m_position = position;
    QString next;
    if (m_cues) {
        if (const SubtitleParser::Cue *cue = cueAt(*m_cues, position))
            next = displayText(cue->text);
    }
    // Compares the text, not the cue, so repeated positions within one cue cause no repaint.
    if (next != m_shown) {
        m_shown = next;
        update();
    }
}

QString SubtitleOverlay::currentText() const
{
    return m_shown;
}

// Scans from the end and does not need sorted cues. Both ends are inclusive: with cues 1000-2000
// and 2000-3000, position 2000 gives the second. The pointer refers into the caller's list.
const SubtitleParser::Cue *SubtitleOverlay::cueAt(const QList<SubtitleParser::Cue> &cues, qint64 position)
{
    // Overlapping cues: the later one in the file wins.
    for (qsizetype i = cues.size() - 1; i >= 0; --i) {
        if (cues[i].start <= position && position <= cues[i].end)
            return &cues[i];
    }
    return nullptr;
}

QString SubtitleOverlay::displayText(const QString &text)
{
    // Tags go first, then codes: "<i>{\an8}Hi</i>" becomes "{\an8}Hi" and then "Hi". A brace
    // without a backslash stays.
    return withoutRuns(withoutRuns(text, u"<", u'>'), u"{\\", u'}').trimmed();
}

void SubtitleOverlay::paintEvent(QPaintEvent *)
{
    if (m_shown.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);

    const int paddingX = 8;
    const int paddingY = 4;
    // Wrapping is measured inside the padding, so a 400 pixel widget wraps at 384 and the padded
    // box still fits.
    const QRect available = rect().adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const QRect textRect = painter.fontMetrics().boundingRect(
        available, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_shown);
    QRect box = textRect.adjusted(-paddingX, -paddingY, paddingX, paddingY);
    box.moveBottom(rect().bottom());
    box.moveLeft((width() - box.width()) / 2);

    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter.fillPath(path, QColor::fromRgba(0x99000000));
    painter.setPen(Qt::white);
    // Taking the padding off again gives back the measured size, so the text wraps as it was
    // measured.
    painter.drawText(
        box.adjusted(paddingX, paddingY, -paddingX, -paddingY), Qt::AlignCenter | Qt::TextWordWrap, m_shown);
}

} // namespace corvane
