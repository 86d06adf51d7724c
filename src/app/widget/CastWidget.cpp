/*
 * Draws one person of a row: shadow, glow and ring around a round picture, then two centred lines
 * of text below. The picture is a child widget and covers what is painted under it, so
 * paintEvent() puts the ring outside the circle. Horizontal positions come from columnLeft(),
 * which differs between the first item and the rest. Focus lives in the highlight, set from the
 * cursor at construction and by setCursor() later, and a left click emits tapped() with the index.
 */
#include "widget/CastWidget.h"

#include "corvane/BuildSettings.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "widget/CardHighlight.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int firstLeft = 50;
constexpr int right = 10;
constexpr int column = 64;
constexpr int circleSize = 40;
// The name and role may run this far past the picture's column on either
// side; the items after the first keep it free on their left, out of their
// right margin, so the text is never cut at the item's edge.
constexpr int textSpill = 4;
} // namespace

CastWidget::CastWidget(int index, int posX, int posY, int row, const Actor &actor, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_row(row)
    , m_actor(actor)
    , m_name(ServerText::prepared(actor.name.value_or(QString())))
    , m_role(ServerText::prepared(actor.role.value_or(QString())))
    , m_highlight(
          new CardHighlight(this, CardHighlight::purple(circleSize / 2.0, 5), posY == row && posX == index))
    , m_picture(new NetworkImageView(this))
{
    m_picture->setClip(NetworkImageView::Clip::Circle);
    m_picture->setUseDiskCache(false);
    m_picture->setPlaceholder(ImageStandIn::none());
    m_picture->setErrorView(ImageStandIn::none());
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A member without a picture shows the generic user picture.
    const QString image = actor.image.value_or(QString());
    m_picture->setUrl(QUrl(image.isEmpty() ? QString::fromUtf8(build::noUserImageUrl) : image));
    // Set once, with no resize handling, because circle() depends only on the index and constants.
    m_picture->setGeometry(circle().toRect());
}

int CastWidget::columnLeft() const
{
    // The first item carries the row's left space itself; the others keep just enough for the text
    // to spill over.
    return m_index == 0 ? firstLeft : textSpill;
}

QRectF CastWidget::circle() const
{
    const int left = columnLeft();
    // Centres the 40-wide circle in the 64-wide column: its left edge is at 62 for the first item
    // and at 16 for the others.
    return QRectF(left + (column - circleSize) / 2.0, 4, circleSize, circleSize);
}

QSize CastWidget::sizeHint() const
{
    // Gives 124 for the first item and 74 for the others. In the latter the text spans 0 to 72, so
    // it fits inside the widget.
    return { (m_index == 0 ? firstLeft : 0) + column + right, 70 };
}

void CastWidget::setCursor(int posY, int posX)
{
    m_highlight->setFocused(posY == m_row && posX == m_index);
}

bool CastWidget::isFocused() const
{
    return m_highlight->isFocused();
}

void CastWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF c = circle();
    painter.setPen(Qt::NoPen);
    // Three faint discs, 3, 2 and 1 larger than the picture, overlap into a shadow that is darkest
    // next to it.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawEllipse(c.adjusted(-i, -i, i, i));
    }
    m_highlight->paintGlow(painter, c);
    const qreal amount = m_highlight->amount();
    if (amount > 0) {
        QColor ring = palette::purple;
        ring.setAlphaF(amount);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide on a circle 1 larger covers the band from the picture's edge to 2 outside
        // it, where the picture cannot hide it.
        painter.drawEllipse(c.adjusted(-1, -1, 1, 1));
    }
    const qreal left = columnLeft();
    painter.setPen(Qt::white);
    painter.setFont(classicFont(9, 700));
    // The circle ends at 44, so the name's box runs from 49 to 61 and the role starts right below
    // it.
    const QRectF nameRect(left - textSpill, c.bottom() + 5, column + 2 * textSpill, 12);
    painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
        painter.fontMetrics().elidedText(m_name, Qt::ElideRight, int(nameRect.width())));
    painter.setPen(palette::softText);
    painter.setFont(classicFont(7, 400));
    const QRectF roleRect(left - textSpill, nameRect.bottom(), column + 2 * textSpill, 10);
    painter.drawText(roleRect, Qt::AlignHCenter | Qt::AlignTop,
        painter.fontMetrics().elidedText(m_role, Qt::ElideRight, int(roleRect.width())));
}

void CastWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CastWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared even when the release falls outside, so it cannot count for a later
    // release.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        emit tapped(m_index);
    event->accept();
}

} // namespace corvane::classic
