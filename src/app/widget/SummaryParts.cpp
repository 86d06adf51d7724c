/*
 * Provides two painted widgets of fixed size for the summary panels. The badge derives its size
 * from its text, while the button uses a constant size, draws everything itself and emits tapped()
 * when a left press is released inside it.
 */
#include "widget/SummaryParts.h"

#include "toolkit/IconFont.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
const QString imdbText = QStringLiteral("IMDb");
} // namespace

ImdbBadge::ImdbBadge(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

QSize ImdbBadge::sizeHint() const
{
    // This font must match the one in paintEvent(), or the text would no longer fit. The added 10
    // and 4 leave 5 pixels at each side and 2 above and below the centred text.
    const QFontMetrics metrics(classicFont(11, 800));
    return { metrics.horizontalAdvance(imdbText) + 10, metrics.height() + 4 };
}

void ImdbBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::orange);
    painter.drawRoundedRect(rect(), 5, 5);
    painter.setPen(Qt::black);
    painter.setFont(classicFont(11, 800));
    painter.drawText(rect(), Qt::AlignCenter, imdbText);
}

MoreDetailsButton::MoreDetailsButton(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void MoreDetailsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 77));
    painter.drawRoundedRect(rect(), 5, 5);
    painter.setPen(QColor(0, 0, 0, 31));
    // The divider stands at 35, the button's height, so the icon's box is square and the text is
    // centred in the remaining 105 pixels.
    painter.drawLine(QPointF(35, 0), QPointF(35, height()));
    IconFont::paint(painter, QRectF(0, 0, 35, 35), QStringLiteral("info_outline"), Qt::white, 20);
    painter.setPen(Qt::white);
    painter.setFont(classicFont(13, 500));
    painter.drawText(QRect(35, 0, width() - 35, height()), Qt::AlignCenter, QStringLiteral("More details"));
}

void MoreDetailsButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MoreDetailsButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared wherever the release falls, so sliding off the button cancels the tap.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        emit tapped();
    event->accept();
}

} // namespace corvane::classic
