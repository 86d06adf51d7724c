#pragma once

#include "toolkit/Clock.h"
#include "toolkit/ClockAnimation.h"
#include "toolkit/Curves.h"

#include <QEasingCurve>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace corvane {

// A row of pages, one per slide, that the screen turns by autoplay, by its
// controller or by a drag, snapping to whole pages. Pages are made by the
// caller's builder only while they are in view, so with endless wrap-around
// one slide can show in the middle and at both sides at once.
class Carousel : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        int height = 0; // requested height; 0: whatever the layout gives
        double viewportFraction = 1.0; // part of the width one page takes
        bool enlargeCenterPage = false;
        double enlargeFactor = 0.3; // scale falls by this much per page from the middle
        bool infinite = true;
        int initialPage = 0;
        bool autoPlay = false;
        int autoPlayIntervalMs = 4000;
        int autoPlayAnimationMs = 800;
        QEasingCurve autoPlayCurve = Curves::fastOutSlowIn();
        bool pauseAutoPlayOnPress = true;
        int snapAnimationMs = 300;
    };
    using PageBuilder = std::function<QWidget *(int index)>;
    using PageChanged = std::function<void(int index)>;
    // Whether the carousel's route is the top one; autoplay turns pages only then.
    using ActivePredicate = std::function<bool()>;

    explicit Carousel(const Options &options, QWidget *parent = nullptr);
    ~Carousel() override;

    // Replaces the pages; the position goes back to the initial page.
    void setPages(int count, PageBuilder builder);
    int count() const { return m_count; }
    void setOnPageChanged(PageChanged callback);
    void setActivePredicate(ActivePredicate predicate);

    void nextPage(int durationMs = 300, const QEasingCurve &curve = Curves::linear());
    void previousPage(int durationMs = 300, const QEasingCurve &curve = Curves::linear());
    void animateToPage(int index, int durationMs, const QEasingCurve &curve);
    void jumpToPage(int index);

    // The slide in the middle, 0 .. count-1 (0 when there are none).
    int currentIndex() const;
    // Position in pages, fractional while moving; unbounded with wrap-around.
    double position() const { return m_position; }
    bool isAnimating() const;
    bool isAutoPlayRunning() const { return m_autoPlayTimer.isActive(); }
    int autoPlayRemainingMs() const { return m_autoPlayTimer.remainingTime(); }
    // Page widgets currently built, by unbounded position.
    QMap<int, QWidget *> builtPages() const;
    double scaleForDistance(double distance) const;

    QSize sizeHint() const override;

signals:
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Move { None, AutoPlay, Manual };
    void moveBy(int pages, int durationMs, const QEasingCurve &curve, Move kind);
    void animateTo(double target, int durationMs, const QEasingCurve &curve, Move kind);
    void setPosition(double position);
    void layoutPages();
    void onAutoPlayTick();
    void restartAutoPlay();
    void pointerDown(const QPointF &globalPos);
    void pointerMove(const QPointF &globalPos);
    void pointerUp();
    double pageWidth() const;
    int wrap(int virtualIndex) const;

    Options m_options;
    int m_count = 0;
    PageBuilder m_builder;
    PageChanged m_onPageChanged;
    ActivePredicate m_isActive;
    double m_position = 0.0;
    int m_reportedPage = 0;
    QMap<int, QPointer<QWidget>> m_pages;
    ClockAnimation *m_animation;
    Move m_move = Move::None;
    ClockTimer m_autoPlayTimer;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    double m_pressPosition = 0.0;
};

} // namespace corvane
