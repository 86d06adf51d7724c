/*
 * Shows one carousel slide as a stack of picture, dark shade and, depending on the values, a block
 * of text and buttons, with an optional glow painted behind them. The constructor builds the parts
 * with provisional sizes; the show and resize events then run applyWindowSize(), which sizes fonts
 * and icons from the window, before placeParts(), which needs the block's resulting height. A tap
 * ends in tapped(), which waits and then hands the slide's poster or channel to the detail opener.
 */
#include "SlideItemWidget.h"

#include "skins/common/DetailOpener.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::cadrix {

namespace {

// Accepts the press so that the release comes here and not to a parent. A release outside the
// rectangle, or of a button other than the left one, does not call onTap.
class Tappable : public QWidget
{
public:
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap();
    }
};

// The gradient from black at 60 % at the bottom to nothing at the middle.
class Shade : public QWidget
{
public:
    explicit Shade(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, height(), 0, height() / 2.0);
        gradient.setColorAt(0, QColor(0, 0, 0, 153));
        // Qt::transparent is black with zero alpha, so the shade fades out without changing hue.
        gradient.setColorAt(1, Qt::transparent);
        // The height is a remainder so that an odd size leaves no gap: at 101 pixels the fill
        // starts at 50 and covers 51 rows.
        painter.fillRect(QRect(0, height() / 2, width(), height() - height() / 2), gradient);
    }
};

// A black box with a white border, rounded by 6.
class Framed : public Tappable
{
public:
    using Tappable::Tappable;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::black);
        // Half of the 1.5 pixel pen falls outside the outline, so the 0.75 inset keeps the border
        // from being cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
};

QLabel *iconLabel(const QString &icon, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(IconFont::pixmap(icon, qMax(1, size), Qt::white));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

template <typename Label>
Label *textLabel(const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent)
{
    auto *label = new Label(text, parent);
    QFont font = label->font();
    // QFont needs a pixel size above 0, so a provisional 0 becomes 1 until applyWindowSize()
    // scales the labels listed in m_labels.
    font.setPixelSize(qMax(1, pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

SlideItemWidget::SlideItemWidget(const CadrixValues &values, const Slide &slide, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_slide(slide)
    , m_image(new NetworkImageView(this))
    , m_shade(new Shade(this))
    , m_glow(skins::SlideGlow::filledLayers(values.style))
{
    m_glow.prepare(devicePixelRatioF());
    m_image->setFit(NetworkImageView::Fit::Fill);
    m_image->setClip(NetworkImageView::Clip::Rounded, values.style.slideRadius);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Picture makes the whole item the tap target. The other two cases put the target inside
    // m_block, where a layout positions it.
    switch (values.slideItem) {
    case CadrixValues::SlideItem::Picture: {
        m_image->setPlaceholder(ImageStandIn::color(values.style.slidePlaceholder));
        m_image->setErrorView(ImageStandIn::errorIcon(Qt::white, values.style.slidePlaceholder));
        auto *target = new Tappable(this);
        target->onTap = [this] { tapped(); };
        m_tapTarget = target;
        break;
    }
    case CadrixValues::SlideItem::TitleAndButtons:
        m_image->setPlaceholder(ImageStandIn::none());
        m_image->setErrorView(ImageStandIn::none());
        buildTitleAndButtons();
        break;
    case CadrixValues::SlideItem::WatchChip:
        m_image->setPlaceholder(ImageStandIn::color(values.style.slidePlaceholder));
        m_image->setErrorView(ImageStandIn::errorIcon(Qt::white, values.style.slidePlaceholder));
        buildWatchChip();
        break;
    }
    // A slide without a picture shows the error view (or nothing) in its place.
    m_image->setUrl(QUrl(slide.image.value_or(QString())));
}

void SlideItemWidget::buildTitleAndButtons()
{
    m_block = new QWidget(this);
    auto *column = new QVBoxLayout(m_block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A long title elides itself to the block's width.
    m_title = textLabel<ServerLabel>(m_slide.title.value_or(QString()), 18, QFont::Medium, m_block);
    m_title->setObjectName(QStringLiteral("slideTitle"));
    // One line: a long title is cut to the block's width, not the block widened.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // This title is not in m_labels: the flag makes applyWindowSize() give it a fixed 18 or 14
    // pixels instead of a share of the window height.
    m_elideTitle = true;
    column->addWidget(m_title);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // Stacks an icon over a label and returns the label through the pointer for its text: the
    // share label gets it below, the list label in applyWindowSize(), as its wording depends on
    // the window width.
    auto stacked = [&](const QString &icon, QLabel **label) {
        auto *button = new Tappable(m_block);
        button->onTap = [] {};
        auto *layout = new QVBoxLayout(button);
        layout->setContentsMargins(16, 8, 16, 8);
        layout->setSpacing(0);
        auto *iconView = iconLabel(icon, 0, button);
        // The icon's name is kept because another size means rendering the pixmap again. The two
        // fractions are shares of the window height, for wide and narrow windows.
        m_icons.append({ iconView, icon, 0.04, 0.02 });
        layout->addWidget(iconView);
        *label = textLabel<QLabel>(QString(), 0, QFont::Bold, button);
        m_labels.append({ *label, 0.03, 0.015 });
        layout->addWidget(*label);
        return button;
    };
    QLabel *shareLabel = nullptr;
    buttons->addWidget(stacked(QStringLiteral("add"), &m_listLabel));
    auto *watch = new Framed(m_block);
    watch->setObjectName(QStringLiteral("watch"));
    auto *row = new QHBoxLayout(watch);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(5);
    auto *play = iconLabel(QStringLiteral("play_arrow"), 0, watch);
    m_icons.append({ play, QStringLiteral("play_arrow"), 0.04, 0.015 });
    row->addWidget(play);
    auto *watchLabel = textLabel<QLabel>(QStringLiteral("Watch"), 0, QFont::Bold, watch);
    m_labels.append({ watchLabel, 0.03, 0.015 });
    row->addWidget(watchLabel);
    watch->onTap = [this] { tapped(); };
    m_tapTarget = watch;
    buttons->addWidget(watch, 0, Qt::AlignVCenter);
    buttons->addWidget(stacked(QStringLiteral("share"), &shareLabel));
    shareLabel->setText(QStringLiteral("Share"));
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void SlideItemWidget::buildWatchChip()
{
    m_block = new QWidget(this);
    auto *column = new QVBoxLayout(m_block);
    column->setContentsMargins(0, 4, 0, 0);
    auto *chip = new Framed(m_block);
    chip->setObjectName(QStringLiteral("watch"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(0);
    m_title = textLabel<ServerLabel>(m_slide.title.value_or(QString()), 0, QFont::Bold, chip);
    m_title->setObjectName(QStringLiteral("slideTitle"));
    // Equal fractions: the title's size follows the window height alone, while the icon and the
    // word beside it stay at 20 and 16 pixels.
    m_labels.append({ m_title, 0.028, 0.028 });
    row->addWidget(m_title);
    row->addWidget(iconLabel(QStringLiteral("play_arrow"), 20, chip));
    row->addSpacing(5);
    row->addWidget(textLabel<QLabel>(QStringLiteral("Watch"), 16, QFont::Bold, chip));
    chip->onTap = [this] { tapped(); };
    m_tapTarget = chip;
    // Left alignment keeps the chip at its own width; without it the layout would stretch it
    // across the block.
    column->addWidget(chip, 0, Qt::AlignLeft);
}

// An item without a parent is its own window, and its own height says nothing about the page, so
// 640 stands in.
int SlideItemWidget::windowHeight() const
{
    const QWidget *page = window();
    return page && page != this ? page->height() : 640;
}

// A window exactly 800 pixels wide counts as narrow; an item not yet in another window counts as
// wide.
bool SlideItemWidget::isWideWindow() const
{
    const QWidget *page = window();
    return !page || page == this || page->width() > 800;
}

void SlideItemWidget::applyWindowSize()
{
    // Sizes follow the window the item is shown in, known only once it is
    // placed there; a carousel move resizes the item without changing them.
    const int height = windowHeight();
    const bool wide = isWideWindow();
    if (height == m_appliedHeight && wide == m_appliedWide)
        return;
    m_appliedHeight = height;
    m_appliedWide = wide;
    // For example, a fraction of 0.03 in a window 720 high gives 21.6, rounded to 22 pixels.
    for (const ScaledLabel &scaled : std::as_const(m_labels)) {
        QFont font = scaled.label->font();
        font.setPixelSize(qMax(1, qRound((wide ? scaled.wide : scaled.narrow) * height)));
        scaled.label->setFont(font);
    }
    for (const ScaledIcon &scaled : std::as_const(m_icons)) {
        scaled.label->setPixmap(IconFont::pixmap(
            scaled.icon, qMax(1, qRound((wide ? scaled.wide : scaled.narrow) * height)), Qt::white));
    }
    if (m_listLabel)
        m_listLabel->setText(wide ? QStringLiteral("Add to my list") : QStringLiteral("My List"));
    if (m_elideTitle) {
        QFont font = m_title->font();
        font.setPixelSize(wide ? 18 : 14);
        m_title->setFont(font);
        m_title->setAlignment(wide ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    // The block is placed from its size hint at once, before the layouts
    // would hear of the new sizes: bring them up to date first, inner ones first.
    if (m_block) {
        // findChildren lists a parent before its children.
        QList<QWidget *> parts = m_block->findChildren<QWidget *>();
        parts.prepend(m_block);
        for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
            if (QLayout *layout = (*part)->layout()) {
                // Drops the cached size hints, so that the sizeHint() placeParts() reads next
                // already reflects the new fonts and icons.
                layout->invalidate();
                layout->activate();
            }
        }
    }
}

// The text as shown, which may be elided; empty when the slide was built without a title label.
QString SlideItemWidget::titleText() const
{
    return m_title ? m_title->shownText() : QString();
}

void SlideItemWidget::setGlowing(bool glowing)
{
    if (glowing == m_glowing)
        return;
    m_glowing = glowing;
    update();
}

// The picture, the shade and the glow share this rectangle: the full height, less slideInset on
// the left and right.
QRect SlideItemWidget::itemRect() const
{
    return rect().adjusted(m_values.style.slideInset, 0, -m_values.style.slideInset, 0);
}

// The item may have been sized before it stood in its final window, so the window is measured
// again when it is shown.
void SlideItemWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyWindowSize();
    placeParts();
}

void SlideItemWidget::resizeEvent(QResizeEvent *)
{
    applyWindowSize();
    placeParts();
}

void SlideItemWidget::placeParts()
{
    const QRect item = itemRect();
    m_image->setGeometry(item);
    m_shade->setGeometry(item);
    if (m_values.slideItem == CadrixValues::SlideItem::Picture) {
        m_tapTarget->setGeometry(item);
    } else if (m_block) {
        const QRect inner = item.adjusted(16, 0, -16, -16);
        // The block is as high as its content asks and stands on the bottom of the inner
        // rectangle. QRect::bottom() is the last row inside, hence the + 1: in an item 200 high,
        // inner.bottom() is 183, and a block of 50 starts at 134, leaving 16 rows below it.
        const int height = m_block->sizeHint().height();
        m_block->setGeometry(inner.left(), inner.bottom() - height + 1, inner.width(), height);
    }
    // Stacking order, from the back: picture, shade, then the block or, without one, the tap
    // target covering the item.
    m_shade->raise();
    if (m_block)
        m_block->raise();
    if (m_tapTarget && !m_block)
        m_tapTarget->raise();
}

// Children paint over their parent, so the picture covers whatever part of the glow lies beneath
// it.
void SlideItemWidget::paintEvent(QPaintEvent *)
{
    if (!m_glowing)
        return;
    QPainter painter(this);
    m_glow.paint(painter, itemRect());
}

void SlideItemWidget::tapped()
{
    // The screen opens above the page that holds the carousel, even if the
    // carousel turns and drops this page meanwhile.
    QWidget *page = m_page ? m_page.data() : window();
    // The callback may run after this widget is gone, so it takes a copy of the slide and does not
    // capture this. The values are captured by reference and must outlive the wait.
    const Slide slide = m_slide;
    const CadrixValues &values = m_values;
    values.delay(
        page, tapStepMs * values.slideTapWaits, [&values, slide, page] { open(values, page, slide); });
}

// A poster goes before a channel when the slide has both; with neither, nothing opens.
void SlideItemWidget::open(const CadrixValues &values, QWidget *from, const Slide &slide)
{
    if (slide.poster)
        skins::DetailOpener::openPoster(from, values, QColor(Qt::black), *slide.poster);
    else if (slide.channel)
        skins::DetailOpener::openChannel(from, values, *slide.channel);
}

} // namespace corvane::cadrix
