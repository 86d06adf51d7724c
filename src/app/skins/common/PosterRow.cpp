/*
 * Draws a titled, horizontal row of poster cards and shows the cursor in it. The row makes cards
 * through its list as they are needed, and setCursor passes the focus from the old card to the
 * new; a visible card then fades between a plain and a lit background, both kept as shared
 * pixmaps. A tap goes through the same setCursor before the detail opens after a delay. Title size
 * and row height follow the window's height, and the static rowHeight gives that height without a
 * row existing.
 */
#include "skins/common/PosterRow.h"

#include "skins/common/DetailOpener.h"
#include "toolkit/ClockAnimation.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

namespace corvane::skins {

PosterCard::PosterCard(const Style &style, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_poster(poster)
    , m_picture(new NetworkImageView(this))
{
    setObjectName(QStringLiteral("posterCard"));
    setCursor(Qt::PointingHandCursor);
    // Clicks on the picture, and on the tag below, must reach the card, whose mouseReleaseEvent
    // emits tapped().
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setFit(NetworkImageView::Fit::Cover);
    m_picture->setClip(NetworkImageView::Clip::Rounded, style.cardRadius - 2);
    m_picture->setPlaceholder(ImageStandIn::none());
    m_picture->setErrorView(ImageStandIn::errorIcon());
    m_picture->setUrl(QUrl(poster.image.value_or(QString())));
    const QString tag = tagText();
    if (!tag.isEmpty()) {
        // Created after the picture, so it is stacked above it.
        m_tag = new ServerLabel(tag, this);
        m_tag->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = m_tag->font();
        font.setPixelSize(10);
        font.setBold(true);
        m_tag->setFont(font);
        m_tag->setContentsMargins(4, 0, 4, 0);
        m_tag->setAutoFillBackground(true);
        QPalette palette = m_tag->palette();
        palette.setColor(QPalette::Window, style.cardTag);
        palette.setColor(QPalette::WindowText, style.cardTagText);
        m_tag->setPalette(palette);
    }
}

// A sublabel counts only when the poster has a label too; for an empty result no tag widget is
// made.
QString PosterCard::tagText() const
{
    if (m_poster.label && m_poster.sublabel)
        return *m_poster.sublabel;
    return {};
}

// The margin is added on both sides: a card 100 wide with a margin of 8 asks for 116. The glow is
// drawn in that margin.
QSize PosterCard::sizeHint() const
{
    return QSize(m_style.cardWidth + 2 * m_style.cardMargin, m_style.cardHeight + 2 * m_style.cardMargin);
}

QRect PosterCard::boxRect() const
{
    const int margin = m_style.cardMargin;
    // The width comes from the style, the height from what the card was given; when the margins
    // use that up, the height is 0 rather than negative.
    return QRect(margin, margin, m_style.cardWidth, qMax(0, height() - 2 * margin));
}

void PosterCard::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    const double target = focused ? 1.0 : 0.0;
    // A card that is not visible, such as one just made, takes its end state at once. A running
    // fade is stopped first, or its next value would overwrite m_focusAmount.
    if (!isVisible() || m_style.motionMs <= 0) {
        if (m_focusFade)
            m_focusFade->stop();
        m_focusAmount = target;
        update();
        return;
    }
    // The border and the glow change over the style's motion time, on the clock.
    if (!m_focusFade) {
        m_focusFade = new ClockAnimation(this);
        connect(m_focusFade, &ClockAnimation::valueChanged, this, [this](double value) {
            m_focusAmount = value;
            update();
        });
    }
    m_focusFade->stop();
    m_focusFade->setDuration(m_style.motionMs);
    // Starting from the amount shown now keeps a reversal free of jumps: focus lost at 0.4 fades
    // from 0.4 to 0.
    m_focusFade->setStartValue(m_focusAmount);
    m_focusFade->setEndValue(target);
    m_focusFade->start();
}

void PosterCard::resizeEvent(QResizeEvent *)
{
    const QRect box = boxRect();
    // A child covers what its parent paints, so the picture is moved in by the border width to
    // leave the border visible, cut to whole pixels: 2.5 gives 2.
    const int inset = int(m_style.cardFocusBorderWidth);
    m_picture->setGeometry(box.adjusted(inset, inset, -inset, -inset));
    if (m_tag)
        m_tag->setGeometry(box.left(), box.top() + 10, std::min(m_tag->sizeHint().width(), box.width()), 15);
}

QPixmap PosterCard::background(bool focused) const
{
    // Every card of a size and state looks the same behind its picture, and
    // antialiased rounded shapes are the dearest part of a frame while rows
    // scroll: draw them once into a shared pixmap and copy it.
    const qreal ratio = devicePixelRatioF();
    const QSize size = this->size();
    BackgroundKey &cached = m_backgroundKeys[focused ? 1 : 0];
    if (cached.key.isEmpty() || cached.ratio != ratio || cached.size != size) {
        // Made once per size and state: formatting it on every frame costs more than the copy.
        const Style &st = m_style;
        cached.ratio = ratio;
        cached.size = size;
        // The key must name whatever paintBackground reads; with a value left out, cards that
        // differ in it would share one pixmap.
        cached.key
            = QStringLiteral("posterCard:%1x%2@%3:%4:").arg(width()).arg(height()).arg(ratio).arg(focused)
            + QStringList { QString::number(st.cardFill.rgba()), QString::number(st.cardFocusBorder.rgba()),
                  QString::number(st.cardGlow.rgba()), QString::number(st.cardRadius),
                  QString::number(st.cardMargin), QString::number(st.cardWidth),
                  QString::number(st.cardFocusBorderWidth), QString::number(st.cardGlowBlur) }
                  .join(QLatin1Char(':'));
    }
    QPixmap pixmap;
    // The cache may have dropped the pixmap since the key was made; a miss then redraws it under
    // the same key.
    if (!QPixmapCache::find(cached.key, &pixmap)) {
        // Sized in device pixels: 100 by 50 at ratio 2 becomes 200 by 100, and the ratio set on
        // the pixmap lets paintBackground keep to widget coordinates.
        pixmap = QPixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintBackground(painter, focused);
        painter.end();
        QPixmapCache::insert(cached.key, pixmap);
    }
    return pixmap;
}

void PosterCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At exactly 0 or 1 a single copy is enough; in between both are drawn.
    if (m_focusAmount < 1.0)
        painter.drawPixmap(0, 0, background(false));
    if (m_focusAmount > 0.0) {
        // Between the two states the lit look fades over the plain one.
        painter.setOpacity(m_focusAmount);
        painter.drawPixmap(0, 0, background(true));
    }
}

void PosterCard::paintBackground(QPainter &painter, bool focused) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (focused) {
        // A soft glow: a few widening rounded rings, fading outwards.
        const int steps = int(m_style.cardGlowBlur);
        // The outermost ring comes first. With a blur of 4, the ring at i = 4 gets (1 - 4/5) * 0.5
        // = 0.1 of the glow's alpha and the one at i = 1 gets 0.4. Rings further out than
        // cardMargin run off the pixmap at the top and left.
        for (int i = steps; i >= 1; --i) {
            QColor glow = m_style.cardGlow;
            glow.setAlphaF(glow.alphaF() * (1.0 - double(i) / (steps + 1)) * 0.5);
            painter.setPen(QPen(glow, 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                box.adjusted(-i, -i, i, i), m_style.cardRadius + i, m_style.cardRadius + i);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.cardFill);
    painter.drawRoundedRect(box, m_style.cardRadius, m_style.cardRadius);
    if (focused) {
        // A pen is centred on its path, so a border 3 wide is moved in by 1.5 to stay inside the
        // box.
        const qreal half = m_style.cardFocusBorderWidth / 2;
        painter.setPen(QPen(m_style.cardFocusBorder, m_style.cardFocusBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            box.adjusted(half, half, -half, -half), m_style.cardRadius, m_style.cardRadius);
    }
}

void PosterCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the card before the release does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

PosterRow::PosterRow(const SkinValues &values, const QString &title, const QList<Poster> &posters, int index,
    const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_posters(posters)
    , m_index(index)
    , m_color(color)
    , m_title(new ServerLabel(title, this))
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("posterRow"));
    m_list->setLeadingPadding(values.style.rowFirstCardIndent);
    // Cards are made as they come near the view: a row of thousands costs what can be seen.
    m_list->setItemMaker(int(m_posters.size()), [this](int i) {
        auto *card = new PosterCard(m_values.style, m_posters.at(i));
        // The card is not visible yet, so one made under the cursor starts lit without a fade.
        card->setFocused(focusedColumn() == i);
        connect(card, &PosterCard::tapped, this, [this, i] { tap(i); });
        return card;
    });
    // Cards scrolled far past go again, so a long walk along the row holds only what is near.
    m_list->releaseFarItems();
    applyTitle();
}

PosterCard *PosterRow::card(int column) const
{
    // The static cast holds because the item maker builds nothing but PosterCards.
    return static_cast<PosterCard *>(m_list->item(column));
}

void PosterRow::setCursor(int posY, int posX)
{
    // Both are read before the fields change, so that the cards and the title are touched only
    // where the result differs.
    const int oldColumn = focusedColumn();
    const bool oldLit = isTitleLit();
    m_focusedRow = posY;
    m_focusedColumn = posX;
    const int newColumn = focusedColumn();
    if (oldColumn != newColumn) {
        // The old card may have been released and is then left alone, while the new one is made if
        // needed so that the focus has a card to show on.
        if (PosterCard *old = card(oldColumn))
            old->setFocused(false);
        if (auto *now = static_cast<PosterCard *>(m_list->makeItem(newColumn)))
            now->setFocused(true);
    }
    if (oldLit != isTitleLit())
        applyTitle();
}

void PosterRow::scrollToCard(int column, int durationMs, const QEasingCurve &curve)
{
    m_list->scrollToIndex(column, durationMs, curve, 0.04);
}

void PosterRow::tap(int column)
{
    // The card lights at once; the opening waits for tapDelayMs. The callback holds the column,
    // not the poster, and looks the poster up when it runs.
    setCursor(m_index, column);
    m_values.delay(this, tapDelayMs, [this, column] {
        // The row may have been given other posters meanwhile; a missing one opens nothing.
        if (column < 0 || column >= m_posters.size())
            return;
        DetailOpener::openPoster(this, m_values, m_color, m_posters[column]);
    });
}

void PosterRow::applyTitle()
{
    const Style &style = m_values.style;
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, isTitleLit() ? style.rowTitle : style.rowTitleDimmed);
    m_title->setPalette(palette);
}

QFont PosterRow::titleFont(const Style &style, QFont font, int windowHeight)
{
    // A factor of 0.04 in a window 720 high gives 28.8, cut to 28. The lower limit is 1 because Qt
    // rejects a pixel size of 0.
    font.setPixelSize(qMax(1, int(windowHeight * style.rowTitleHeightFactor)));
    font.setBold(true);
    return font;
}

int PosterRow::titleBoxHeight(const Style &style, const QFont &titleFont)
{
    // The title's size follows the window height; on a tall window its line
    // outgrows the usual box, which then grows with it rather than cut it.
    return qMax(style.rowTitleHeight, QFontMetrics(titleFont).height() + titleBottomGap);
}

QFont PosterRow::titleFont() const
{
    // Without a parent the row is its own window, so the size follows the real window only once
    // the row has its place in it.
    const QWidget *page = window();
    return titleFont(m_values.style, m_title->font(), page ? page->height() : 640);
}

int PosterRow::titleBoxHeight() const
{
    return titleBoxHeight(m_values.style, titleFont());
}

// Must add up the same parts as sizeHint(), because HomeRows places rows by this figure before
// they are made.
int PosterRow::rowHeight(const SkinValues &values, const QFont &font, int windowHeight)
{
    return titleBoxHeight(values.style, titleFont(values.style, font, windowHeight))
        + values.style.rowStripHeight;
}

QSize PosterRow::sizeHint() const
{
    return QSize(400, titleBoxHeight() + m_values.style.rowStripHeight);
}

void PosterRow::resizeEvent(QResizeEvent *)
{
    const Style &style = m_values.style;
    m_title->setFont(titleFont());
    const int box = titleBoxHeight();
    m_title->setGeometry(
        style.rowTitleIndent, 0, qMax(0, width() - style.rowTitleIndent), box - titleBottomGap);
    m_list->setGeometry(0, box, width(), style.rowStripHeight);
    // sizeHint() depends on the title box, so layouts are told when the box changes, and not on a
    // resize that leaves it as it was.
    if (box != m_titleBoxHeight) {
        m_titleBoxHeight = box;
        updateGeometry();
    }
}

} // namespace corvane::skins
