#pragma once

#include "toolkit/ClockAnimation.h"

#include <QPixmap>
#include <QWidget>

namespace corvane {

// The navigator's default page transition, drawn over the stack from two
// pictures of the pages: the incoming page, whole and on its own background
// from the first frame, grows into place from slightly smaller over the
// outgoing one, which dims behind it. Each frame draws the two pictures,
// however heavy the pages behind them are, and no frame shows the window's
// own ground. Frames run on the current clock; taps go through to the live
// page beneath, which shows as soon as the transition ends.
class PageTransition : public QWidget
{
    Q_OBJECT

public:
    // The incoming page's size at the start, as a part of the full size.
    static constexpr double startScale = 0.9;

    PageTransition(const QPixmap &outgoing, const QPixmap &incoming, int durationMs, QWidget *parent);

    // 0 at the first frame, 1 at the last.
    double progress() const { return m_progress; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_outgoing;
    QPixmap m_incoming;
    ClockAnimation m_animation;
    double m_progress = 0.0;
};

} // namespace corvane
