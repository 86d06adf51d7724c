#pragma once

#include "toolkit/Carousel.h"

#include <QPointer>

namespace corvane {

// What a screen holds to turn its carousel, which it may rebuild or replace.
class CarouselController
{
public:
    void attach(Carousel *carousel) { m_carousel = carousel; }
    Carousel *carousel() const { return m_carousel; }

    void nextPage(int durationMs = 300, const QEasingCurve &curve = Curves::linear())
    {
        if (m_carousel)
            m_carousel->nextPage(durationMs, curve);
    }
    void previousPage(int durationMs = 300, const QEasingCurve &curve = Curves::linear())
    {
        if (m_carousel)
            m_carousel->previousPage(durationMs, curve);
    }
    void jumpToPage(int index)
    {
        if (m_carousel)
            m_carousel->jumpToPage(index);
    }

private:
    QPointer<Carousel> m_carousel;
};

} // namespace corvane
