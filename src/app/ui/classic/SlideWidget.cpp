/*
 * Stacks a carousel, its page dots and a summary panel in the same area and fades between the
 * first two and the last. setState is the single entry for changes from outside: a negative row
 * asks for the carousel, any other row for the summary. It replaces the panel when the focused
 * place changes, then sets the fade's target, and applyFade turns the fade's value into opacities
 * and stacking order.
 */
#include "ui/classic/SlideWidget.h"

#include "toolkit/Carousel.h"
#include "toolkit/ClockTransition.h"
#include "toolkit/PageDots.h"
#include "ui/classic/SlideItemWidget.h"
#include "widget/ClassicScreen.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/Opacity.h"
#include "widget/TapDelay.h"

namespace corvane::classic {

SlideWidget::SlideWidget(CarouselController *controller, int posY, int slideIndex, const QList<Slide> &slides,
    PageChanged pageChanged, const std::optional<Poster> &focusedPoster,
    const std::optional<Channel> &focusedChannel, const ItemPlace &focusedPlace, const QColor &accent,
    QWidget *parent)
    : QWidget(parent)
    , m_posY(posY)
    , m_slides(slides)
    , m_pageChanged(std::move(pageChanged))
    , m_accent(accent)
{
    Carousel::Options options;
    options.viewportFraction = 1.0;
    options.infinite = true;
    options.autoPlay = true;
    options.autoPlayIntervalMs = 4000;
    options.autoPlayAnimationMs = 800;
    options.enlargeCenterPage = false;
    m_carousel = new Carousel(options, this);
    // The carousel counts as active just while its screen is on top, so a covered home does not
    // keep turning its slides.
    m_carousel->setActivePredicate([this] { return TapDelay::isOnTop(TapDelay::screenOf(this)); });
    m_carousel->setOnPageChanged([this](int index) {
        m_dots->setActive(index);
        if (m_pageChanged)
            m_pageChanged(index);
    });
    m_carousel->setPages(int(slides.size()),
        [this](int index) { return new SlideItemWidget(m_accent, m_slides.value(index)); });
    if (controller)
        controller->attach(m_carousel);
    m_dots = new PageDots(this);
    m_dots->setCount(int(slides.size()));
    m_dots->setActive(slideIndex, false);
    m_dots->setVisible(!slides.isEmpty());
    // 0 shows the carousel, 1 the summary; a move between them cross-fades.
    m_summaryShare = new ClockTransition(
        posY < 0 ? 0.0 : 1.0, ClassicScreen::motionMs, [this](double) { applyFade(); }, this);
    setState(posY, slideIndex, focusedPoster, focusedChannel, focusedPlace);
}

void SlideWidget::setState(int posY, int slideIndex, const std::optional<Poster> &focusedPoster,
    const std::optional<Channel> &focusedChannel, const ItemPlace &focusedPlace)
{
    m_posY = posY;
    // A page turn has already moved the dots in the callback above, so the same index coming back
    // here changes nothing.
    if (slideIndex != m_dots->active())
        m_dots->setActive(slideIndex);
    // The first call builds a panel even without a focused place. Afterwards an equal place keeps
    // the old panel, even if the poster or channel passed in differs.
    if (!m_summary || focusedPlace != m_summaryFor) {
        // Deferred: the old panel may be running its own tap.
        if (m_summary) {
            m_summary->hide();
            m_summary->deleteLater();
        }
        m_summary = new MovieShortDetailWidget(focusedPoster, focusedChannel, m_accent, this);
        m_summaryFor = focusedPlace;
        layoutParts();
    }
    m_summaryShare->setTarget(posY < 0 ? 0.0 : 1.0);
    applyFade();
}

void SlideWidget::applyFade()
{
    // What the cursor comes to shows whole at once, over what it left, which
    // fades out: the key's result never waits for the fade.
    const bool toSummary = m_summaryShare->target() >= 1.0;
    // At value 0.25 on the way to the summary, the summary is at 1 and the carousel at 0.75. At
    // 0.25 on the way back, the summary is at 0.25 and the carousel at 1.
    const double summary = toSummary ? 1.0 : m_summaryShare->value();
    const double carousel = toSummary ? 1.0 - m_summaryShare->value() : 1.0;
    applyOpacity(m_carousel, carousel);
    applyOpacity(m_dots, m_slides.isEmpty() ? 0.0 : carousel);
    if (m_summary)
        applyOpacity(m_summary, summary);
    // The part being shown has to lie on top. The dots are raised after the carousel, which would
    // otherwise cover them.
    if (toSummary && m_summary) {
        m_summary->raise();
    } else {
        m_carousel->raise();
        m_dots->raise();
    }
}

void SlideWidget::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void SlideWidget::layoutParts()
{
    m_carousel->setGeometry(rect());
    if (m_summary)
        m_summary->setGeometry(rect());
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry(
        width() - 50 - dots.width(), height() - 10 - dots.height(), dots.width(), dots.height());
    m_dots->raise();
}

} // namespace corvane::classic
