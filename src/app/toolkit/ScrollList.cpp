#include "toolkit/ScrollList.h"

#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace corvane {

ScrollList::ScrollList(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_content(new QWidget(this))
    , m_animation(new QVariantAnimation(this))
{
    m_content->installEventFilter(this);
    // Setting the values of a stopped animation also reports a value; only a
    // running one moves the content.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_animation->state() == QAbstractAnimation::Running)
            setOffsetNow(value.toDouble());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        setOffsetNow(std::clamp(m_animation->endValue().toDouble(), 0.0, maxOffset()));
        emit scrollFinished();
    });
}

ScrollList::~ScrollList() = default;

void ScrollList::setLeadingPadding(int pixels)
{
    m_leadingPadding = pixels;
    relayout();
}

void ScrollList::setTrailingPadding(int pixels)
{
    m_trailingPadding = pixels;
    relayout();
}

void ScrollList::setSpacing(int pixels)
{
    m_spacing = pixels;
    relayout();
}

void ScrollList::addItem(QWidget *item)
{
    item->setParent(m_content);
    m_items.emplace_back(item);
    item->show();
    relayout();
}

void ScrollList::clear()
{
    m_animation->stop();
    for (auto &item : m_items)
        delete item.data();
    m_items.clear();
    m_maker = nullptr;
    m_extentOf = nullptr;
    m_uniformExtent = 0;
    // The content goes back to the start with the offset; left where it was
    // scrolled to, what is added next would lie out of view.
    m_offset = 0.0;
    m_content->move(0, 0);
    relayout();
}

void ScrollList::setItemMaker(int count, ItemMaker make, ItemExtent extent)
{
    clear();
    if (count <= 0)
        return;
    m_maker = std::move(make);
    m_extentOf = std::move(extent);
    m_items.resize(size_t(count));
    // The first item gives every item's size.
    makeItem(0);
    relayout();
}

void ScrollList::setItemCount(int count)
{
    if (!m_maker) {
        if (count <= 0)
            clear();
        return;
    }
    count = std::max(0, count);
    for (size_t i = size_t(count); i < m_items.size(); ++i)
        delete m_items[i].data();
    m_items.resize(size_t(count));
    // Item 0 gives the size of all; once that is known it is not made again
    // just for that while it lies far from the view.
    if (count > 0 && (m_items.front() || (m_uniformExtent == 0 && !m_extentOf)))
        makeItem(0);
    relayout();
}

QWidget *ScrollList::makeItem(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QPointer<QWidget> &slot = m_items[size_t(index)];
    if (slot || !m_maker)
        return slot;
    QWidget *made = m_maker(index);
    if (!made)
        return nullptr;
    made->setParent(m_content);
    slot = made;
    if (index == 0 || m_uniformExtent == 0)
        m_uniformExtent = itemExtent(made);
    if (size_t(index) < m_leading.size())
        place(size_t(index), m_leading[size_t(index)], madeExtent(index),
            m_orientation == Qt::Horizontal ? height() : width());
    made->show();
    return made;
}

void ScrollList::makeItemsAround(double from, double to)
{
    if (!m_maker || m_items.empty())
        return;
    // One viewport on either side, so that a step or a short scroll finds its items made.
    const double margin = std::max(viewportExtent(), 1.0);
    // The items whose leading edge lies in the span, one before and one after.
    const auto begin = m_leading.begin();
    const auto end = begin + std::min(m_leading.size(), m_items.size());
    const int first = std::max(0, int(std::upper_bound(begin, end, from - margin) - begin) - 1);
    const int last = std::min(count() - 1, int(std::upper_bound(begin, end, to + margin) - begin));
    for (int i = first; i <= last; ++i)
        makeItem(i);
    // Before the list has its size nothing is far yet.
    if (m_releaseFar && viewportExtent() > 0) {
        // Kept: what the span asked for, what shows now and, while a scroll
        // is in flight, what it ends on; each apart, so that what lies
        // between a lagging view and a far target still goes.
        std::vector<std::pair<double, double>> keep { { from, to },
            { m_offset, m_offset + viewportExtent() } };
        if (isScrolling()) {
            const double end = m_animation->endValue().toDouble();
            keep.emplace_back(end, end + viewportExtent());
        }
        releaseItemsAway(keep);
    }
}

void ScrollList::releaseFarItems(ItemReleased released)
{
    m_releaseFar = true;
    m_released = std::move(released);
    makeItemsAround(m_offset, m_offset + viewportExtent());
}

void ScrollList::releaseItemsAway(const std::vector<std::pair<double, double>> &keep)
{
    // Twice the making margin, so that an item is not let go and made again
    // at every step back and forth.
    const double margin = 2.0 * viewportExtent();
    const size_t known = std::min(m_leading.size(), m_items.size());
    for (size_t i = 0; i < known; ++i) {
        QWidget *item = m_items[i];
        if (!item)
            continue;
        const double leading = m_leading[i];
        const double trailing = leading + madeExtent(int(i));
        const bool near = std::any_of(keep.begin(), keep.end(), [&](const std::pair<double, double> &span) {
            return trailing >= span.first - margin && leading <= span.second + margin;
        });
        if (near)
            continue;
        m_items[i] = nullptr;
        if (m_released)
            m_released(int(i), item);
        // Later, not now: the item may be handling the event that scrolled the list.
        item->hide();
        item->deleteLater();
    }
}

int ScrollList::madeCount() const
{
    return int(std::count_if(
        m_items.begin(), m_items.end(), [](const QPointer<QWidget> &item) { return !item.isNull(); }));
}

QWidget *ScrollList::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)];
}

double ScrollList::viewportExtent() const
{
    return m_orientation == Qt::Horizontal ? width() : height();
}

double ScrollList::contentExtent() const
{
    return m_extent;
}

double ScrollList::maxOffset() const
{
    return std::max(0.0, m_extent - viewportExtent());
}

bool ScrollList::isScrolling() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double ScrollList::itemLeading(int index) const
{
    if (m_leading.empty())
        return 0.0;
    index = std::clamp(index, 0, int(m_leading.size()) - 1);
    return m_leading[size_t(index)];
}

double ScrollList::offsetForIndex(int index, double alignment) const
{
    const double target = itemLeading(index) - alignment * viewportExtent();
    return std::clamp(target, 0.0, maxOffset());
}

void ScrollList::scrollToIndex(int index, int durationMs, const QEasingCurve &curve, double alignment)
{
    if (m_items.empty())
        return;
    const double target = offsetForIndex(index, alignment);
    // What the scroll ends on is there before it starts.
    makeItemsAround(target, target + viewportExtent());
    scrollToOffset(target, durationMs, curve);
}

void ScrollList::jumpToIndex(int index, double alignment)
{
    if (m_items.empty())
        return;
    jumpToOffset(offsetForIndex(index, alignment));
}

void ScrollList::scrollToOffset(double offset, int durationMs, const QEasingCurve &curve)
{
    m_animation->stop();
    const double target = std::clamp(offset, 0.0, maxOffset());
    if (durationMs <= 0 || qFuzzyCompare(target + 1.0, m_offset + 1.0)) {
        setOffsetNow(target);
        emit scrollFinished();
        return;
    }
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

void ScrollList::jumpToOffset(double offset)
{
    m_animation->stop();
    setOffsetNow(std::clamp(offset, 0.0, maxOffset()));
}

void ScrollList::setOffsetNow(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    makeItemsAround(m_offset, m_offset + viewportExtent());
    // Whole pixels keep card edges crisp; the sub-pixel part is lost for one frame only.
    const int shift = int(std::lround(m_offset));
    if (m_orientation == Qt::Horizontal)
        m_content->move(-shift, 0);
    else
        m_content->move(0, -shift);
    emit offsetChanged(m_offset);
}

int ScrollList::madeExtent(int index) const
{
    return m_extentOf ? std::max(0, m_extentOf(index)) : m_uniformExtent;
}

int ScrollList::itemExtent(QWidget *item) const
{
    const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
    int extent = m_orientation == Qt::Horizontal ? hint.width() : hint.height();
    if (m_orientation == Qt::Horizontal && item->minimumWidth() == item->maximumWidth())
        extent = item->minimumWidth();
    if (m_orientation == Qt::Vertical && item->minimumHeight() == item->maximumHeight())
        extent = item->minimumHeight();
    return std::max(0, extent);
}

void ScrollList::place(size_t index, double position, int extent, int cross)
{
    QWidget *item = m_items[index];
    if (m_orientation == Qt::Horizontal)
        item->setGeometry(int(position), 0, extent, cross);
    else
        item->setGeometry(0, int(position), cross, extent);
}

void ScrollList::relayout()
{
    m_leading.clear();
    m_leading.reserve(m_items.size());
    double position = m_leadingPadding;
    const int cross = m_orientation == Qt::Horizontal ? height() : width();
    if (m_maker && !m_items.empty() && m_items.front())
        m_uniformExtent = itemExtent(m_items.front());
    for (size_t i = 0; i < m_items.size(); ++i) {
        QWidget *item = m_items[i];
        if (i > 0)
            position += m_spacing;
        m_leading.push_back(position);
        if (m_maker) {
            // Made or not, every item takes its size from the list.
            const int extent = madeExtent(int(i));
            if (item)
                place(i, position, extent, cross);
            position += extent;
            continue;
        }
        if (!item)
            continue;
        const int extent = itemExtent(item);
        place(i, position, extent, cross);
        position += extent;
    }
    m_extent = position + m_trailingPadding;
    if (m_orientation == Qt::Horizontal)
        m_content->resize(int(std::ceil(m_extent)), cross);
    else
        m_content->resize(cross, int(std::ceil(m_extent)));
    const double clamped = std::clamp(m_offset, 0.0, maxOffset());
    if (!isScrolling() && clamped != m_offset)
        setOffsetNow(clamped);
    makeItemsAround(m_offset, m_offset + viewportExtent());
}

QSize ScrollList::sizeHint() const
{
    int cross = 0;
    for (const auto &item : m_items) {
        if (!item)
            continue;
        const QSize hint = item->sizeHint();
        cross = std::max(cross, m_orientation == Qt::Horizontal ? hint.height() : hint.width());
    }
    const int extent = int(std::ceil(m_extent));
    return m_orientation == Qt::Horizontal ? QSize(extent, cross) : QSize(cross, extent);
}

void ScrollList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ScrollList::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int step = m_orientation == Qt::Horizontal && delta.x() != 0 ? delta.x() : delta.y();
    if (step == 0 || maxOffset() <= 0.0) {
        event->ignore();
        return;
    }
    jumpToOffset(m_offset - step / 120.0 * 100.0);
    event->accept();
}

bool ScrollList::eventFilter(QObject *watched, QEvent *event)
{
    // An item that changes its size hint posts a layout request to the content:
    // move its followers.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
