#pragma once

#include "skins/common/SlidePage.h"

namespace corvane::varnel {

// A Varnel carousel page: the slide's picture under a dark gradient with a
// "Watch" button at its bottom left that opens the slide's title.
class SlideItemWidget : public skins::SlidePage
{
    Q_OBJECT
public:
    SlideItemWidget(const skins::SkinValues &values, const Slide &slide, QWidget *parent = nullptr);

    // The "Watch" button, in this widget's coordinates.
    QRect watchRect() const;

protected:
    void layoutContent(const QRect &box) override;

private:
    class Overlay;
    Overlay *m_overlay;
};

} // namespace corvane::varnel
