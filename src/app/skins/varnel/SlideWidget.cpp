/*
 * Holds an autoplaying carousel and its page dots in a box that moves and fades with the home's
 * cursor row. setState compares the old row with the new one: entering or leaving row -1 switches
 * the glow, and crossing between negative and non-negative rows moves and fades the box. That move
 * reuses the page size from the last place call, so place has to come before it.
 */
#include "skins/varnel/SlideWidget.h"

#include "skins/common/SlidePage.h"
#include "toolkit/Carousel.h"
#include "toolkit/CarouselController.h"
#include "toolkit/Curves.h"
#include "toolkit/PageDots.h"
#include "widget/TapDelay.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace corvane::varnel {

namespace {

Carousel::Options carouselOptions()
{
    Carousel::Options options;
    // In a box 1000 px wide the centre page takes 800, which leaves 100 on each side for its
    // neighbours.
    options.viewportFraction = 0.8;
    options.enlargeCenterPage = true;
    options.enlargeFactor = 0.3;
    options.infinite = true;
    options.autoPlay = true;
    options.autoPlayIntervalMs = 4000;
    options.autoPlayAnimationMs = 800;
    options.autoPlayCurve = Curves::fastOutSlowIn();
    return options;
}

PageDots::Style dotsStyle(const skins::Style &style)
{
    PageDots::Style dots;
    dots.activeColor = style.pageDotActive;
    dots.inactiveColor = style.pageDotInactive;
    return dots;
}

} // namespace

SlideWidget::SlideWidget(const skins::SkinValues &values, CarouselController *controller,
    const QList<Slide> &slides, PageChanged onPageChanged, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_slides(slides)
    , m_dots(new PageDots(dotsStyle(values.style), this))
    , m_move(new QVariantAnimation(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("slideWidget"));
    // The dots lie beneath the pages, which hide them where they overlap.
    m_carousel = new Carousel(carouselOptions(), this);
    m_dots->setCount(int(slides.size()));
    m_dots->setVisible(!slides.isEmpty());
    controller->attach(m_carousel);
    // Asked at each autoplay tick, so the slides stand still while another screen covers the home.
    m_carousel->setActivePredicate(
        [this] { return classic::TapDelay::isOnTop(classic::TapDelay::screenOf(this)); });
    m_carousel->setPages(int(slides.size()), [this](int index) -> QWidget * {
        // A skin without a slide item still gets one blank page per slide, which keeps indexes and
        // dots in step.
        if (!m_values.slideItem)
            return new QWidget;
        skins::SlidePage *page = m_values.slideItem(m_values, m_slides.at(index));
        // Pages are built only as they come into view, so one built later must pick up the present
        // glow here; applyGlow reaches only those already built.
        page->setGlowing(m_posY == -1);
        return page;
    });
    m_carousel->setOnPageChanged([this, onPageChanged](int index) {
        m_dots->setActive(index);
        if (onPageChanged)
            onPageChanged(index);
    });

    m_move->setDuration(values.style.motionMs);
    m_move->setEasingCurve(Curves::linear());
    connect(m_move, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setGeometry(value.toRect()); });
    m_fade->setDuration(values.style.motionMs);
    m_fade->setEasingCurve(Curves::linear());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_opacity)
            m_opacity->setOpacity(value.toDouble());
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // Faded out it takes no painting at all; faded in it needs no effect.
        if (m_posY >= 0) {
            hide();
        } else {
            // Setting a null effect deletes the old one, so the pointer must be cleared with it.
            setGraphicsEffect(nullptr);
            m_opacity = nullptr;
        }
    });
}

// For a page 720 high, half is 360: the shown box starts at 80 and is 355 tall, the faded one
// starts at 40 and is 315 tall. Its bottom edge thus rises from 435 to 355.
QRect SlideWidget::boxFor(const QSize &pageSize, int posY)
{
    const int half = pageSize.height() / 2;
    return posY < 0 ? QRect(0, 80, pageSize.width(), half - 5) : QRect(0, 40, pageSize.width(), half - 45);
}

void SlideWidget::place(const QSize &pageSize, bool animate)
{
    m_page = pageSize;
    const QRect target = boxFor(pageSize, m_posY);
    // A move still running would overwrite the geometry set below.
    m_move->stop();
    if (!animate || !isVisible()) {
        setGeometry(target);
        return;
    }
    m_move->setStartValue(geometry());
    m_move->setEndValue(target);
    m_move->start();
}

void SlideWidget::setState(int posY, int currentSlide)
{
    // Both old states are taken before m_posY changes, since the tests below look for a
    // difference.
    const bool wasFaded = m_posY >= 0;
    const bool glowWas = m_posY == -1;
    m_posY = posY;
    if (m_dots->active() != currentSlide)
        m_dots->setActive(currentSlide);
    if (glowWas != (posY == -1))
        applyGlow();
    if (wasFaded != (posY >= 0)) {
        // place must run before fadeTo shows the widget. A box hidden by a finished fade then
        // jumps to its target and only fades in, while a visible one moves and fades together.
        place(m_page, true);
        fadeTo(posY < 0);
    }
}

void SlideWidget::fadeTo(bool visible)
{
    // A new effect starts at the opposite end of the fade. An existing one keeps its opacity, so a
    // fade reversed halfway goes on from there.
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        m_opacity->setOpacity(visible ? 0.0 : 1.0);
        setGraphicsEffect(m_opacity);
    }
    show();
    m_fade->stop();
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(visible ? 1.0 : 0.0);
    m_fade->start();
}

void SlideWidget::applyGlow()
{
    const QMap<int, QWidget *> pages = m_carousel->builtPages();
    for (QWidget *page : pages) {
        // The cast passes over the blank pages built when there is no slide item.
        if (auto *slide = qobject_cast<skins::SlidePage *>(page))
            slide->setGlowing(m_posY == -1);
    }
}

// Runs at each step of a move that changes the size, so carousel and dots follow the box.
void SlideWidget::resizeEvent(QResizeEvent *)
{
    m_carousel->setGeometry(rect());
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry(
        width() - 50 - dots.width(), height() - 10 - dots.height(), dots.width(), dots.height());
}

} // namespace corvane::varnel
