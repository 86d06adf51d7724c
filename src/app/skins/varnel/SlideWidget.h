#pragma once

#include "model/Slide.h"
#include "skins/common/SkinValues.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace corvane {
class Carousel;
class CarouselController;
class PageDots;
} // namespace corvane

namespace corvane::varnel {

// The hero carousel of a Varnel-family home: one page per slide (the skin's
// slide item), wrapping, autoplay every 4 s while the home is on top, page
// dots, the skin's glow while the cursor is on it, and fading away while the
// cursor is in the rows. The home keeps the cursor and the controller.
class SlideWidget : public QWidget
{
    Q_OBJECT
public:
    using PageChanged = std::function<void(int index)>;

    SlideWidget(const skins::SkinValues &values, CarouselController *controller, const QList<Slide> &slides,
        PageChanged onPageChanged, QWidget *parent = nullptr);

    // The home's cursor row and current slide.
    void setState(int posY, int currentSlide);
    // Where the box lies in a page of `pageSize` for a cursor row.
    static QRect boxFor(const QSize &pageSize, int posY);
    // Places the box in the page, animated when `animate`.
    void place(const QSize &pageSize, bool animate);

    Carousel *carousel() const { return m_carousel; }
    PageDots *dots() const { return m_dots; }
    bool isFaded() const { return m_posY >= 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyGlow();
    void fadeTo(bool visible);

    const skins::SkinValues &m_values;
    QList<Slide> m_slides;
    Carousel *m_carousel;
    PageDots *m_dots;
    QVariantAnimation *m_move;
    QVariantAnimation *m_fade;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    int m_posY = -2;
    QSize m_page;
};

} // namespace corvane::varnel
