/*
 * Holds a carousel of slide pages with its dots and drives two animations from a cursor row.
 * setSlides() stores the slides and hands the carousel a builder that makes a page from its index;
 * turned pages come back through pageChanged(), which moves the dots and then calls the stored
 * callback. setCursor() changes the glow, the box and the opacity, while placeIn() sets the box
 * outright for a new holder size. Both take the box from boxFor(), so the row kept in m_posY
 * decides it.
 */
#include "SlideWidget.h"

#include "SlideItemWidget.h"
#include "toolkit/Carousel.h"
#include "toolkit/CarouselController.h"
#include "toolkit/PageDots.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace corvane::cadrix {

namespace {
Carousel::Options carouselOptions()
{
    Carousel::Options options;
    options.viewportFraction = 0.8;
    options.enlargeCenterPage = true;
    options.enlargeFactor = 0.3;
    options.infinite = true;
    options.initialPage = 0;
    options.autoPlay = true;
    options.autoPlayIntervalMs = 4000;
    options.autoPlayAnimationMs = 800;
    options.autoPlayCurve = Curves::fastOutSlowIn();
    options.pauseAutoPlayOnPress = true;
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

SlideWidget::SlideWidget(const CadrixValues &values, CarouselController &controller, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_controller(controller)
    , m_carousel(new Carousel(carouselOptions(), this))
    , m_dots(new PageDots(dotsStyle(values.style), this))
    , m_move(new QPropertyAnimation(this, "geometry", this))
    , m_fade(new QGraphicsOpacityEffect(this))
    , m_fadeAnimation(new QVariantAnimation(this))
{
    // The dots lie under the pages.
    m_dots->lower();
    m_controller.attach(m_carousel);
    m_carousel->setOnPageChanged([this](int index) { pageChanged(index); });
    m_move->setDuration(values.style.motionMs);
    m_fade->setOpacity(1.0);
    // The effect is off at full opacity, so setCursor() can read a disabled effect on a visible
    // widget as 1.
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    m_fadeAnimation->setDuration(values.style.motionMs);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal opacity = value.toReal();
        m_fade->setOpacity(opacity);
        // Drawing through the effect costs a layer; only while it is needed.
        m_fade->setEnabled(opacity < 1.0);
        // Opacity alone does not stop mouse events, so the faded-out carousel is hidden to keep it
        // from taking taps.
        setVisible(opacity > 0.0);
    });
}

void SlideWidget::setActivePredicate(std::function<bool()> predicate)
{
    m_carousel->setActivePredicate(std::move(predicate));
}

void SlideWidget::setSlides(const QList<Slide> &slides)
{
    // Stored before setPages(), since buildPage() looks its index up in this list.
    m_slides = slides;
    m_currentSlide = 0;
    m_dots->setCount(int(slides.size()));
    m_dots->setVisible(!slides.isEmpty());
    m_dots->setActive(0, false);
    // The box may have been laid out already, before these slides came.
    placeDots();
    m_carousel->setPages(int(slides.size()), [this](int index) { return buildPage(index); });
}

QWidget *SlideWidget::buildPage(int index)
{
    if (index < 0 || index >= m_slides.size())
        return new QWidget;
    auto *item = new SlideItemWidget(m_values, m_slides.at(index));
    item->setPage(parentWidget());
    // A page built while the cursor is already on row -1 starts lit; redrawGlow() reaches just the
    // pages built by then.
    item->setGlowing(m_posY == -1);
    return item;
}

void SlideWidget::pageChanged(int index)
{
    m_currentSlide = index;
    m_dots->setActive(index);
    if (m_onSlideChanged)
        m_onSlideChanged(index);
}

qreal SlideWidget::opacity() const
{
    // Hidden counts as 0, whatever value the effect still holds.
    return isVisible() ? m_fade->opacity() : 0.0;
}

QRect SlideWidget::boxFor(const QSize &holder, int posY)
{
    const int half = holder.height() / 2;
    // In a holder 1000 high the box is 495 high at y 80 on a negative row, and 455 high at y 40 on
    // the others.
    return posY < 0 ? QRect(0, 80, holder.width(), half - 5) : QRect(0, 40, holder.width(), half - 45);
}

void SlideWidget::placeIn(const QSize &holder)
{
    m_holder = holder;
    // A running move would go on writing its old path over the new box.
    m_move->stop();
    setGeometry(boxFor(holder, m_posY));
}

void SlideWidget::setCursor(int posY)
{
    const bool wasShown = m_posY < 0;
    const bool glowed = m_posY == -1;
    m_posY = posY;
    // The glow belongs to row -1 alone, so a step from -2 to -1 changes it although the box stays;
    // it has to come before the return below.
    if (glowed != (posY == -1))
        redrawGlow();
    const bool shown = posY < 0;
    // Before placeIn() there is no holder to compute a box from; the row is already stored for
    // when it comes.
    if (shown == wasShown || m_holder.isEmpty())
        return;
    m_move->stop();
    m_move->setStartValue(geometry());
    m_move->setEndValue(boxFor(m_holder, posY));
    m_move->start();
    m_fadeAnimation->stop();
    // The fade starts from what is on screen: 0 when hidden, the effect's value when a fade is cut
    // short, else 1. Turning back at 0.4 goes on from 0.4. It is read before setVisible(true),
    // which would make a hidden carousel look shown.
    m_fadeAnimation->setStartValue(
        m_fade->isEnabled() || !isVisible() ? (isVisible() ? m_fade->opacity() : 0.0) : 1.0);
    m_fadeAnimation->setEndValue(shown ? 1.0 : 0.0);
    setVisible(true);
    m_fadeAnimation->start();
}

void SlideWidget::redrawGlow()
{
    for (QWidget *page : m_carousel->builtPages()) {
        if (auto *item = qobject_cast<SlideItemWidget *>(page))
            item->setGlowing(m_posY == -1);
    }
}

void SlideWidget::resizeEvent(QResizeEvent *)
{
    const int windowHeight = window() ? window()->height() : height();
    // The carousel takes the full height up to 70 % of the window's, so 700 at most in a window
    // 1000 high.
    m_carousel->setGeometry(0, 0, width(), qMin(height(), qRound(0.7 * windowHeight)));
    placeDots();
}

void SlideWidget::placeDots()
{
    // The dots' width follows the number of slides.
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry(
        width() - 50 - dots.width(), height() - 10 - dots.height(), dots.width(), dots.height());
}

} // namespace corvane::cadrix
