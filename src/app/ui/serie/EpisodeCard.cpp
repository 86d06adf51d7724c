/*
 * Shows one episode as a tappable card built in three layers: the card paints the glow and a plain
 * plate, the picture covers the plate, and the overlay draws the veil, title and focus ring on
 * top. All three take their place from box(). The card only reports taps and keyboard focus
 * through signals with its index; the highlight changes when setFocused() is called.
 */
#include "ui/serie/EpisodeCard.h"

#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "widget/CardHighlight.h"
#include "widget/ClampedText.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

// The veil, texts and ring over the picture.
class EpisodeCard::Overlay : public QWidget
{
public:
    Overlay(EpisodeCard *card)
        : QWidget(card)
        , m_card(card)
        , m_description(new ClampedText(classicFont(7, 400), Qt::white, 5, 1.4, this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_description->setText(card->m_episode.description);
    }

    // Places the description from the bottom up, 7 above the edge of the box. With a card 160 high
    // the box ends at 155, so a text 40 high starts at 155 - 7 - 40 = 108.
    void layoutTexts()
    {
        const QRectF box = m_card->box();
        const int width = int(box.width()) - 14;
        const int height = m_description->heightForWidth(width);
        m_description->setGeometry(int(box.left()) + 7, int(box.bottom()) - 7 - height, width, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = m_card->box();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 138));
        painter.drawRoundedRect(box, 5, 5);
        painter.setPen(Qt::white);
        painter.setFont(classicFont(11, 900));
        // The title stands 5 above the description, so it moves up as the description grows;
        // layoutTexts() must have placed that first.
        const QRect description = m_description->geometry();
        const int titleHeight = painter.fontMetrics().height();
        painter.drawText(
            QRectF(box.left() + 7, description.top() - 5 - titleHeight, box.width() - 14, titleHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_card->m_title, Qt::ElideRight, int(box.width()) - 14));
        m_card->m_highlight->paintRing(painter, box);
    }

private:
    EpisodeCard *m_card;
    ClampedText *m_description;
};

EpisodeCard::EpisodeCard(int index, bool focused, const Episode &episode, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_episode(episode)
    , m_title(ServerText::prepared(episode.title.value_or(QString())))
    , m_highlight(new CardHighlight(this, CardHighlight::purple(7, 5), focused))
    , m_picture(new NetworkImageView(this))
{
    m_picture->setFit(NetworkImageView::Fit::Cover);
    m_picture->setClip(NetworkImageView::Clip::Rounded, 5);
    m_picture->setErrorView(ImageStandIn::errorIcon());
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setUrl(episode.image && !episode.image->isEmpty() ? QUrl(*episode.image) : QUrl());
    // Made after the picture so that it is stacked above it, and in the body because it reads
    // m_episode.
    m_overlay = new Overlay(this);
    // A focus target of the toolkit's traversal (Tab), not of a tap: a tap
    // plays only after its delay.
    setFocusPolicy(Qt::TabFocus);
}

QRectF EpisodeCard::box() const
{
    // The first card has a wider left margin, so its widget must be 45 wider than the others to
    // hold the same 250 box.
    const qreal left = m_index == 0 ? 50 : 5;
    return QRectF(left, 5, 250, height() - 10);
}

void EpisodeCard::setFocused(bool focused)
{
    m_highlight->setFocused(focused);
    // The ring is painted by the overlay, which therefore needs its own repaint.
    m_overlay->update();
}

bool EpisodeCard::isFocused() const
{
    // This is the card's highlight, not Qt's keyboard focus, and the two can differ.
    return m_highlight->isFocused();
}

void EpisodeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow comes first so that the plate covers its inner part.
    m_highlight->paintGlow(painter, box());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::blueGrey);
    painter.drawRoundedRect(box(), 7, 7);
}

void EpisodeCard::resizeEvent(QResizeEvent *)
{
    m_picture->setGeometry(box().toRect());
    m_overlay->setGeometry(rect());
    static_cast<Overlay *>(m_overlay)->layoutTexts();
}

void EpisodeCard::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit focusEntered(m_index);
}

void EpisodeCard::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button clears a left press that is still held, so that one no longer ends
    // in a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EpisodeCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The exchange uses up the press, so each one gives at most one tap. The test is against the
    // whole widget, so the margins around the box count too.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        emit tapped(m_index);
    event->accept();
}

} // namespace corvane::classic
