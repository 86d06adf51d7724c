#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace corvane {

// A horizontal or vertical list of widgets that the screen scrolls by item index.
// Items keep their size hint along the list's axis and fill the cross axis.
// The screen owns the cursor; the list only moves its content, so several
// lists can be driven by one cursor without fighting over focus.
class ScrollList : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollList(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ScrollList() override;

    Qt::Orientation orientation() const { return m_orientation; }

    // Space before the first item and between items, along the list's axis.
    void setLeadingPadding(int pixels);
    void setTrailingPadding(int pixels);
    void setSpacing(int pixels);

    // The list takes ownership of the items.
    void addItem(QWidget *item);
    void clear();
    int count() const { return int(m_items.size()); }
    // The item at `index`; null while a made-on-demand item is not made yet.
    QWidget *item(int index) const;

    // Makes item `index` for `setItemMaker`. The list takes ownership.
    using ItemMaker = std::function<QWidget *(int index)>;
    // Item `index`'s size along the axis, known before the item is made.
    using ItemExtent = std::function<int(int index)>;
    // Replaces the items by `count` items, each made by `make` only when it
    // comes within a viewport of the view or is scrolled to, so that a list
    // of thousands costs what can be seen. Every item takes the first one's
    // size along the axis, or the size `extent` gives it when items differ.
    // Made items stay until the list is cleared, unless `releaseFarItems`.
    void setItemMaker(int count, ItemMaker make, ItemExtent extent = {});
    // Grows or shrinks a list of made-on-demand items; the items kept stay as made.
    void setItemCount(int count);
    // Told that made-on-demand item `index` is let go, before it is deleted.
    using ItemReleased = std::function<void(int index, QWidget *item)>;
    // From now on, made-on-demand items that lie more than two viewports
    // from the view (and from where a scroll in flight ends) are deleted, and
    // made again when they come near: scrolling through thousands then holds
    // only what lies near the view. `released` lets the owner forget its
    // pointers to the item and keep what it must give the item made anew.
    void releaseFarItems(ItemReleased released = {});
    // How many items are made now.
    int madeCount() const;
    // Makes the item now if it is not yet; null outside the list.
    QWidget *makeItem(int index);

    // Scrolls so that `alignment` (the fraction of the viewport before the item's
    // leading edge) lies before item `index`, over `durationMs` on `curve`; the
    // position is clamped to the ends. A later scroll replaces one in flight.
    void scrollToIndex(int index, int durationMs, const QEasingCurve &curve, double alignment = 0.0);
    // The same without animation.
    void jumpToIndex(int index, double alignment = 0.0);
    // Scrolls to a content offset in pixels, clamped to the ends.
    void scrollToOffset(double offset, int durationMs, const QEasingCurve &curve);
    void jumpToOffset(double offset);

    // Where an item's leading edge would be brought by scrollToIndex, clamped.
    double offsetForIndex(int index, double alignment) const;

    double offset() const { return m_offset; }
    double maxOffset() const;
    double contentExtent() const;
    double viewportExtent() const;
    bool isScrolling() const;

    QSize sizeHint() const override;

signals:
    void offsetChanged(double offset);
    void scrollFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOffsetNow(double offset);
    void relayout();
    // Makes the on-demand items that lie within a viewport of [from, to].
    void makeItemsAround(double from, double to);
    // Lets go of the made-on-demand items that lie far from every span kept.
    void releaseItemsAway(const std::vector<std::pair<double, double>> &keep);
    void place(size_t index, double position, int extent, int cross);
    int itemExtent(QWidget *item) const;
    // The size along the axis of a made-on-demand item, made or not.
    int madeExtent(int index) const;
    double itemLeading(int index) const;

    Qt::Orientation m_orientation;
    QWidget *m_content;
    std::vector<QPointer<QWidget>> m_items;
    std::vector<double> m_leading;
    ItemMaker m_maker; // set while the items are made on demand
    ItemExtent m_extentOf; // set while made-on-demand items differ in size
    int m_uniformExtent = 0;
    bool m_releaseFar = false;
    ItemReleased m_released;
    int m_leadingPadding = 0;
    int m_trailingPadding = 0;
    int m_spacing = 0;
    double m_offset = 0.0;
    double m_extent = 0.0;
    QVariantAnimation *m_animation;
};

} // namespace corvane
