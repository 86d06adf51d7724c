#pragma once

#include "model/Channel.h"
#include "model/Poster.h"
#include "model/Slide.h"
#include "toolkit/CarouselController.h"

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvane {
class Carousel;
class ClockTransition;
class PageDots;
} // namespace corvane

namespace corvane::classic {

class MovieShortDetailWidget;

// The upper half of the classic home: the featured slides turning every 4 s
// with their page dots while the cursor is on the bars, and the summary of
// the focused poster or channel while a content row is focused.
class SlideWidget : public QWidget
{
    Q_OBJECT

public:
    using PageChanged = std::function<void(int index)>;
    // Where the focused item lies on the home: x its column, y its row.
    // Records may come without an id, so the summary is keyed by its place.
    using ItemPlace = std::optional<QPoint>;

    SlideWidget(CarouselController *controller, int posY, int slideIndex, const QList<Slide> &slides,
        PageChanged pageChanged, const std::optional<Poster> &focusedPoster,
        const std::optional<Channel> &focusedChannel, const ItemPlace &focusedPlace, const QColor &accent,
        QWidget *parent = nullptr);

    void setState(int posY, int slideIndex, const std::optional<Poster> &focusedPoster,
        const std::optional<Channel> &focusedChannel, const ItemPlace &focusedPlace);
    Carousel *carousel() const { return m_carousel; }
    PageDots *dots() const { return m_dots; }
    MovieShortDetailWidget *summary() const { return m_summary; }
    bool showsSummary() const { return m_posY >= 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    void applyFade();

    int m_posY;
    QList<Slide> m_slides;
    PageChanged m_pageChanged;
    ItemPlace m_summaryFor;
    QColor m_accent;
    Carousel *m_carousel;
    PageDots *m_dots;
    MovieShortDetailWidget *m_summary = nullptr;
    ClockTransition *m_summaryShare = nullptr;
};

} // namespace corvane::classic
