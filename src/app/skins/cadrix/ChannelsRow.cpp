/*
 * Builds a titled row of image cards in a horizontal list and lights at most one of them, from a
 * cursor held as a row and a column. The constructor makes the cards; after that, setCursor or a
 * tap on a card stores a position, and redraw brings the title and the cards into line with it. A
 * card knows only its focus flag and reports a tap through the callback it was given.
 */
#include "ChannelsRow.h"

#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::cadrix {

namespace {

const QColor purple(0xFF9C27B0);

class ChannelCard : public QWidget
{
public:
    ChannelCard(const Channel &channel, std::function<void()> onTap)
        : m_image(new NetworkImageView(this))
        , m_onTap(std::move(onTap))
    {
        m_image->setFit(NetworkImageView::Fit::FitWidth);
        m_image->setClip(NetworkImageView::Clip::Rounded, 8);
        m_image->setErrorView(ImageStandIn::errorIcon());
        // The image covers nearly the whole card, so it lets the mouse through; otherwise presses
        // would land on it and not on the card's handlers.
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setUrl(QUrl(channel.image.value_or(QString())));
        setFixedSize(260, 260);
        m_image->setGeometry(5, 5, 250, 250);
    }
    void setFocused(bool focused)
    {
        if (focused != m_focused) {
            m_focused = focused;
            update();
        }
    }
    bool focused() const { return m_focused; }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_focused)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor glow = purple;
        for (int i = 5; i >= 1; --i) {
            // The rings shrink from 5 px outside the image to 1 px while the alpha grows: 8, 10,
            // 13, 20, 40. The widest ring exactly fills the 260 px card, which is why the image
            // sits 5 px in.
            glow.setAlpha(40 / i);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawRoundedRect(QRectF(5, 5, 250, 250).adjusted(-i, -i, i, i), 8 + i, 8 + i);
        }
        painter.setPen(QPen(purple, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(5, 5, 250, 250).adjusted(-1, -1, 1, 1), 9, 9);
    }

private:
    NetworkImageView *m_image;
    std::function<void()> m_onTap;
    bool m_focused = false;
};

} // namespace

ChannelsRow::ChannelsRow(
    const QList<Channel> &channels, int index, int titleSize, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_title(new QLabel(title, this))
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QFont font = m_title->font();
    font.setPixelSize(titleSize);
    font.setWeight(QFont::Bold);
    m_title->setFont(font);
    m_title->setFixedHeight(30);
    m_title->setContentsMargins(50, 0, 0, 5);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(m_title);
    m_list->setFixedHeight(260);
    m_list->setLeadingPadding(40);
    layout->addWidget(m_list);
    for (int i = 0; i < channels.size(); ++i) {
        auto *card = new ChannelCard(channels.at(i), [this, i] {
            // Taking this row's own index as the cursor row makes focusedCard accept the tapped
            // column.
            m_posY = m_index;
            m_posX = i;
            redraw();
        });
        m_list->addItem(card);
        m_cards.append(card);
    }
    redraw();
}

void ChannelsRow::setCursor(int posY, int posX)
{
    m_posY = posY;
    m_posX = posX;
    redraw();
}

int ChannelsRow::focusedCard() const
{
    // -1 covers a cursor on another row as well as a column past the last card, so an empty row
    // lights nothing.
    return m_posY == m_index && m_posX >= 0 && m_posX < m_cards.size() ? m_posX : -1;
}

void ChannelsRow::redraw()
{
    QPalette palette = m_title->palette();
    palette.setColor(
        QPalette::WindowText, m_posY == m_index ? QColor(Qt::white) : QColor(255, 255, 255, 153));
    m_title->setPalette(palette);
    const int lit = focusedCard();
    // The cast holds because m_cards is filled only with ChannelCards, in the constructor. With
    // lit at -1 no index matches and every card goes dark.
    for (int i = 0; i < m_cards.size(); ++i)
        static_cast<ChannelCard *>(m_cards.at(i))->setFocused(i == lit);
}

} // namespace corvane::cadrix
