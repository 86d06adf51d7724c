#pragma once

#include "model/Slide.h"

#include <QColor>
#include <QWidget>

namespace corvane::classic {

class MoreDetailsButton;

// One page of the classic carousel: the slide's title, rating, facts and
// description, and "Watch now", which opens the slide's channel and then its
// poster (50 ms later).
class SlideItemWidget : public QWidget
{
    Q_OBJECT

public:
    SlideItemWidget(const QColor &accent, const Slide &slide, QWidget *parent = nullptr);

    QWidget *watchNow() const { return m_watchNow; }
    // What select on the carousel and "Watch now" open.
    static void openSlide(QWidget *from, const Slide &slide, const QColor &accent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Slide m_slide;
    QColor m_accent;
    QWidget *m_column;
    QWidget *m_watchNow;
};

} // namespace corvane::classic
