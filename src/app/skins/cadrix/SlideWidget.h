#pragma once

#include "model/Slide.h"
#include "skins/cadrix/CadrixValues.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVariantAnimation;

namespace corvane {
class Carousel;
class CarouselController;
class PageDots;
} // namespace corvane

namespace corvane::cadrix {

// The home's carousel: one page per slide, turning every 4 s while its home
// is the top route, endless, the middle page enlarged, with page dots. It
// sits under the bar while the cursor is on a negative row and fades out,
// moving up, while the cursor is in the content rows.
class SlideWidget : public QWidget
{
    Q_OBJECT

public:
    SlideWidget(const CadrixValues &values, CarouselController &controller, QWidget *parent = nullptr);

    void setSlides(const QList<Slide> &slides);
    const QList<Slide> &slides() const { return m_slides; }
    void setOnSlideChanged(std::function<void(int)> callback) { m_onSlideChanged = std::move(callback); }
    // Whether autoplay may turn pages (the home is the top route).
    void setActivePredicate(std::function<bool()> predicate);
    // The home's cursor row: places, fades and lights the carousel.
    void setCursor(int posY);
    int currentSlide() const { return m_currentSlide; }
    // Where the carousel stands (or is heading) in its holder for a cursor row.
    static QRect boxFor(const QSize &holder, int posY);
    void placeIn(const QSize &holder);

    Carousel *carousel() const { return m_carousel; }
    PageDots *dots() const { return m_dots; }
    qreal opacity() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildPage(int index);
    void placeDots();
    void pageChanged(int index);
    void redrawGlow();

    const CadrixValues &m_values;
    CarouselController &m_controller;
    Carousel *m_carousel;
    PageDots *m_dots;
    QList<Slide> m_slides;
    std::function<void(int)> m_onSlideChanged;
    int m_currentSlide = 0;
    int m_posY = -2;
    QSize m_holder;
    QPropertyAnimation *m_move;
    QGraphicsOpacityEffect *m_fade;
    QVariantAnimation *m_fadeAnimation;
};

} // namespace corvane::cadrix
