/*
 * Draws a card in three layers and turns a left click into tapped(). The widget itself paints the
 * glow and the box, the picture is a child above that, and the overlay is a child created after
 * the picture, so it lies on top. Layers are placed from the same box(), which resizeEvent()
 * applies to the children. Both children let mouse events through, so press and release reach the
 * card itself.
 */
#include "widget/CardBase.h"

#include "toolkit/NetworkImageView.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int margin = 5;
constexpr qreal pictureRadius = 5.0;
} // namespace

// The ring and anything else that lies over the picture.
class CardBase::Overlay : public QWidget
{
public:
    explicit Overlay(CardBase *card)
        : QWidget(card)
        , m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_card->paintOverPicture(painter);
        // box() is in the card's coordinates; it fits here because resizeEvent() gives the overlay
        // the card's whole rect().
        m_card->m_highlight->paintRing(painter, m_card->box());
    }

private:
    CardBase *m_card;
};

CardBase::CardBase(
    bool focused, const CardHighlight::Look &look, const std::optional<QString> &image, QWidget *parent)
    : QWidget(parent)
    , m_highlight(new CardHighlight(this, look, focused))
    , m_picture(new NetworkImageView(this))
    , m_overlay(new Overlay(this))
{
    m_picture->setClip(NetworkImageView::Clip::Rounded, pictureRadius);
    m_picture->setPlaceholder(ImageStandIn::none());
    m_picture->setErrorView(ImageStandIn::errorIcon());
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An absent and an empty address both end as an empty QUrl.
    m_picture->setUrl(image && !image->isEmpty() ? QUrl(*image) : QUrl());
}

void CardBase::setFocused(bool focused)
{
    m_highlight->setFocused(focused);
}

QRectF CardBase::box() const
{
    return QRectF(rect()).adjusted(margin, margin, -margin, -margin);
}

void CardBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_highlight->paintGlow(painter, box());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::blueGrey);
    painter.drawRoundedRect(box(), 7, 7);
}

void CardBase::resizeEvent(QResizeEvent *)
{
    m_picture->setGeometry(box().toRect());
    m_overlay->setGeometry(rect());
}

void CardBase::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CardBase::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // The exchange comes first so that each release clears the press, even one outside the card or
    // of another button.
    if (std::exchange(m_pressed, false) && inside && event->button() == Qt::LeftButton)
        emit tapped();
    event->accept();
}

} // namespace corvane::classic
