/*
 * Shows a row of pages around a fractional position that animations, drags and autoplay move.
 * Pages are keyed by virtual index, which in an infinite carousel runs past the count in both
 * directions; wrap folds it back to a real page for the builder and the reports. Each of these
 * moves goes through setPosition, which lays out the pages near the view and reports when the
 * nearest one changes. m_move records who began the running animation, and an event filter on the
 * application supplies the presses and drags.
 */
#include "toolkit/Carousel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
// A press that moves less than this is a tap, not a drag.
constexpr double dragThreshold = 8.0;
} // namespace

Carousel::Carousel(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_animation(new ClockAnimation(this))
{
    // A fraction of zero would give pages without width, and layout and dragging divide by the
    // page width.
    m_options.viewportFraction = std::clamp(m_options.viewportFraction, 0.05, 1.0);
    m_autoPlayTimer.setInterval(std::max(1, m_options.autoPlayIntervalMs));
    connect(&m_autoPlayTimer, &ClockTimer::timeout, this, &Carousel::onAutoPlayTick);
    connect(m_animation, &ClockAnimation::valueChanged, this, [this](double value) { setPosition(value); });
    connect(m_animation, &ClockAnimation::finished, this, [this]() {
        // Lands exactly on the target, whatever the last step of the animation was.
        setPosition(m_animation->endValue());
        const Move finished = m_move;
        m_move = Move::None;
        // A manual move (controller or drag) starts a fresh autoplay period.
        if (finished == Move::Manual)
            restartAutoPlay();
    });
    // Presses on the pages' own controls pause autoplay too, so watch the
    // pointer wherever it lands inside the carousel.
    qApp->installEventFilter(this);
    if (m_options.height > 0)
        setMinimumHeight(0);
}

Carousel::~Carousel()
{
    qApp->removeEventFilter(this);
}

QSize Carousel::sizeHint() const
{
    return QSize(400, m_options.height > 0 ? m_options.height : 200);
}

// Deletes the old pages at once and starts again at the initial page, clamped to the new count.
// That page is recorded as already reported, so no change is announced for it.
void Carousel::setPages(int count, PageBuilder builder)
{
    m_animation->stop();
    m_move = Move::None;
    for (auto &page : m_pages)
        delete page.data();
    m_pages.clear();
    m_count = std::max(0, count);
    m_builder = std::move(builder);
    const int initial = m_count > 0 ? std::clamp(m_options.initialPage, 0, m_count - 1) : 0;
    m_position = initial;
    m_reportedPage = initial;
    layoutPages();
    restartAutoPlay();
}

void Carousel::setOnPageChanged(PageChanged callback)
{
    m_onPageChanged = std::move(callback);
}

void Carousel::setActivePredicate(ActivePredicate predicate)
{
    m_isActive = std::move(predicate);
}

// The remainder keeps the sign of a negative index, hence the correction: with 5 pages, 7 gives 2,
// and -1 gives -1 and then 4.
int Carousel::wrap(int virtualIndex) const
{
    if (m_count <= 0)
        return 0;
    const int index = virtualIndex % m_count;
    return index < 0 ? index + m_count : index;
}

int Carousel::currentIndex() const
{
    return wrap(int(std::lround(m_position)));
}

bool Carousel::isAnimating() const
{
    return m_animation->isRunning();
}

double Carousel::pageWidth() const
{
    return width() * m_options.viewportFraction;
}

// The page in the centre has distance 0 and full size. With a factor of 0.3 a direct neighbour
// passes 0.7 through the curve, and distances between the two give the smooth change of size
// during a move.
double Carousel::scaleForDistance(double distance) const
{
    if (!m_options.enlargeCenterPage)
        return 1.0;
    static const QEasingCurve easeOut = Curves::easeOut();
    return easeOut.valueForProgress(std::clamp(1.0 - m_options.enlargeFactor * std::abs(distance), 0.0, 1.0));
}

void Carousel::nextPage(int durationMs, const QEasingCurve &curve)
{
    moveBy(1, durationMs, curve, Move::Manual);
}

void Carousel::previousPage(int durationMs, const QEasingCurve &curve)
{
    moveBy(-1, durationMs, curve, Move::Manual);
}

void Carousel::animateToPage(int index, int durationMs, const QEasingCurve &curve)
{
    if (m_count == 0)
        return;
    // The virtual index, not the wrapped one: the move is added to it, so the carousel does not
    // run back through laps already made.
    const int current = int(std::lround(m_position));
    // With 5 pages, going from 4 to 0 gives -4, which is below -2 and becomes 1: one step forward
    // instead of four back.
    int delta = wrap(index) - currentIndex();
    if (m_options.infinite && m_count > 1) {
        // The shorter way round.
        if (delta > m_count / 2)
            delta -= m_count;
        else if (delta < -m_count / 2)
            delta += m_count;
    }
    m_autoPlayTimer.stop();
    animateTo(current + delta, durationMs, curve, Move::Manual);
}

void Carousel::jumpToPage(int index)
{
    if (m_count == 0)
        return;
    m_animation->stop();
    m_move = Move::None;
    // Stays within the present lap: with 5 pages at virtual index 7 (page 2), a jump to page 4
    // lands on 9.
    setPosition(std::lround(m_position) + (wrap(index) - currentIndex()));
    restartAutoPlay();
}

void Carousel::moveBy(int pages, int durationMs, const QEasingCurve &curve, Move kind)
{
    if (m_count == 0)
        return;
    // Moves start from the page being moved to, so quick presses add up.
    const double base = isAnimating() ? m_animation->endValue() : std::round(m_position);
    // Two quick presses from page 2 first aim at 3, then at 4, even if the first move is still
    // near its start.
    double target = base + pages;
    // At the end of a finite carousel autoplay goes back to page 0, while a manual move stops at
    // the last page.
    if (!m_options.infinite) {
        if (target > m_count - 1)
            target = kind == Move::AutoPlay ? 0 : m_count - 1;
        target = std::max(0.0, target);
    }
    if (kind == Move::Manual)
        m_autoPlayTimer.stop();
    animateTo(target, durationMs, curve, kind);
}

void Carousel::animateTo(double target, int durationMs, const QEasingCurve &curve, Move kind)
{
    m_animation->stop();
    m_move = kind;
    // With no time or no distance no animation runs, so its finished handler will not come; the
    // clean-up and the autoplay restart are done here instead.
    if (durationMs <= 0 || target == m_position) {
        setPosition(target);
        m_move = Move::None;
        if (kind == Move::Manual)
            restartAutoPlay();
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

// The change is reported at the halfway point: going from 2.4 to 2.6 reports page 3. Virtual
// indexes are compared, so an infinite carousel with a single page reports index 0 again after
// each step.
void Carousel::setPosition(double position)
{
    m_position = position;
    layoutPages();
    const int page = int(std::lround(m_position));
    if (page != m_reportedPage && m_count > 0) {
        // Stored before anyone is told, so a listener that moves the carousel does not set off the
        // same report again.
        m_reportedPage = page;
        const int index = wrap(page);
        emit pageChanged(index);
        if (m_onPageChanged)
            m_onPageChanged(index);
    }
}

void Carousel::layoutPages()
{
    // Without a width nothing can be placed; the resize that brings one builds the pages.
    if (m_count == 0 || !m_builder || width() <= 0) {
        for (auto &page : m_pages)
            delete page.data();
        m_pages.clear();
        return;
    }
    const double pw = std::max(1.0, pageWidth());
    // How many page widths from the position a page can still touch the view. For a width of 1000
    // and pages of 800 it is 900 / 800 = 1.125, so at position 0 the range is -2 to 2, of which
    // only -1 to 1 are in view and get built.
    const double reach = (width() / 2.0 + pw / 2.0) / pw;
    int first = int(std::floor(m_position - reach));
    int last = int(std::ceil(m_position + reach));
    if (!m_options.infinite) {
        first = std::max(first, 0);
        last = std::min(last, m_count - 1);
    }

    // Drop pages that left the view.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        // An empty entry is a page that was destroyed elsewhere; it is dropped so that it can be
        // built again.
        if (it.key() < first || it.key() > last || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                // Deletion is put off because a drag can push out the very page whose mouse event
                // is still being delivered.
                it.value()->deleteLater();
            }
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    for (int k = first; k <= last; ++k) {
        const double distance = k - m_position;
        const double centre = width() / 2.0 + distance * pw;
        const bool inView = centre + pw / 2.0 > 0 && centre - pw / 2.0 < width();
        QWidget *page = m_pages.value(k);
        // A page kept just out of view is placed all the same: left where it
        // last showed, it would show there again once the carousel grows.
        if (!page && !inView)
            continue;
        if (!page) {
            // A small infinite carousel may hold one real page twice: with 2 pages, virtual
            // indexes -1 and 1 both build page 1. The builder must return a new widget each time.
            page = m_builder(wrap(k));
            if (!page)
                continue;
            // The carousel becomes the owner. Setting a parent hides a widget, so it has to be
            // shown afterwards.
            page->setParent(this);
            m_pages.insert(k, page);
            page->show();
        }
        // Pages shrink about their own centre, which leaves the spacing between centres at one
        // full page width.
        const double scale = scaleForDistance(distance);
        const double w = pw * scale;
        const double h = height() * scale;
        page->setGeometry(int(std::lround(centre - w / 2.0)), int(std::lround((height() - h) / 2.0)),
            int(std::lround(w)), int(std::lround(h)));
    }
}

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

// Begins a full new period. While the pointer is down it leaves the timer stopped.
void Carousel::restartAutoPlay()
{
    m_autoPlayTimer.stop();
    if (m_options.autoPlay && m_count > 0 && !m_pressed)
        m_autoPlayTimer.start();
}

void Carousel::onAutoPlayTick()
{
    // A tick that falls into a press or a move is dropped, not made up for later.
    if (m_count == 0 || m_pressed || isAnimating())
        return;
    // Without a predicate the carousel counts as active.
    if (m_isActive && !m_isActive())
        return;
    moveBy(1, m_options.autoPlayAnimationMs, m_options.autoPlayCurve, Move::AutoPlay);
}

// The keys are virtual indexes, so they can be negative or exceed the page count.
QMap<int, QWidget *> Carousel::builtPages() const
{
    QMap<int, QWidget *> pages;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it.value())
            pages.insert(it.key(), it.value());
    }
    return pages;
}

// A press alone leaves a running animation going; only a drag stops it. Positions are global
// because the pages move under the pointer.
void Carousel::pointerDown(const QPointF &globalPos)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPos = globalPos;
    m_pressPosition = m_position;
    if (m_options.pauseAutoPlayOnPress)
        m_autoPlayTimer.stop();
}

void Carousel::pointerMove(const QPointF &globalPos)
{
    if (!m_pressed || m_count == 0)
        return;
    const double dx = globalPos.x() - m_pressPos.x();
    if (!m_dragging && std::abs(dx) < dragThreshold)
        return;
    if (!m_dragging) {
        // The drag is measured from here and not from the press, or the pages would jump by the
        // threshold distance when it begins.
        m_dragging = true;
        m_animation->stop();
        m_move = Move::None;
        m_pressPosition = m_position;
        m_pressPos = globalPos;
        return;
    }
    // Pulling left moves forward: from position 2, 400 px to the left with pages of 800 gives 2.5.
    double position = m_pressPosition - dx / std::max(1.0, pageWidth());
    if (!m_options.infinite)
        position = std::clamp(position, 0.0, double(m_count - 1));
    setPosition(position);
}

void Carousel::pointerUp()
{
    if (!m_pressed)
        return;
    // Cleared before the snap below, because restartAutoPlay does nothing while a press is held.
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // Snap to the page the drag leans towards.
        const double moved = m_position - m_pressPosition;
        // A drag from 2 to 2.1 falls back to 2. One to 2.3 also rounds to 2, but it moved more
        // than 0.2 and so goes on to 3. One to 2.6 rounds to 3 and gets no extra step.
        double target = std::round(m_position);
        if (std::abs(moved) > 0.2 && target == std::round(m_pressPosition))
            target += moved > 0 ? 1 : -1;
        if (!m_options.infinite)
            target = std::clamp(target, 0.0, double(m_count - 1));
        animateTo(target, m_options.snapAnimationMs, Curves::ease(), Move::Manual);
        return;
    }
    if (!isAnimating())
        restartAutoPlay();
}

// Sees the mouse events of the whole application and acts on those for the carousel and the
// widgets inside it. Events are passed on, so the pages' own controls still receive their clicks.
bool Carousel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A press that a page ignores is offered to its parents and passes here again; the m_pressed
    // test keeps the first one.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && !m_pressed)
        pointerDown(mouse->globalPosition());
    else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        pointerMove(mouse->globalPosition());
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        pointerUp();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
