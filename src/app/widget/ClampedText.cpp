/*
 * Breaks text into a limited number of lines and paints them at a fixed step. lines() does the
 * work for measuring and painting alike, so the height given for a width matches what is drawn at
 * it. Nothing is cached: each call lays the text out again.
 */
#include "widget/ClampedText.h"

#include "toolkit/ServerText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace corvane::classic {

ClampedText::ClampedText(
    const QFont &font, const QColor &color, int maxLines, qreal lineHeight, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
    , m_maxLines(maxLines)
    , m_lineHeight(lineHeight)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString &text)
{
    // Descriptions from the catalogue.
    m_text = ServerText::prepared(text, ServerText::Lines::Many);
    // The height depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QStringList ClampedText::lines(int width) const
{
    QStringList out;
    if (m_text.isEmpty() || width <= 0)
        return out;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (out.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        out.append(m_text.mid(line.textStart(), line.textLength()));
    }
    // Tries one line beyond the limit just to learn whether text is left over.
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more && !out.isEmpty()) {
        const QFontMetrics metrics(m_font);
        // elidedText() shortens only what is too wide, so the ellipsis is added first; a short
        // last line then still shows that text follows.
        out.last()
            = metrics.elidedText(out.last().trimmed() + QStringLiteral("\u2026"), Qt::ElideRight, width);
    }
    for (QString &line : out) {
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    return out;
}

int ClampedText::heightForWidth(int width) const
{
    // Three lines at 13 pixels and a line height of 1.2 make 46.8, rounded up to 47. The font must
    // be sized in pixels, as pixelSize() is -1 for one sized in points.
    return int(std::ceil(lines(width).size() * m_font.pixelSize() * m_lineHeight));
}

QSize ClampedText::sizeHint() const
{
    return { 400, heightForWidth(400) };
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const qreal step = m_font.pixelSize() * m_lineHeight;
    qreal y = 0;
    for (const QString &line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
}

} // namespace corvane::classic
