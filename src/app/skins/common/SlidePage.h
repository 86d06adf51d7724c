#pragma once

#include "model/Slide.h"
#include "skins/common/SkinValues.h"
#include "skins/common/SlideGlow.h"

#include <QWidget>

namespace corvane {
class NetworkImageView;
}

namespace corvane::skins {

// One page of a skin's carousel: the slide's picture in a rounded box set in
// from the page's sides, with the skin's glow around it while the carousel
// has the cursor. Each skin's slide item adds its own text and buttons over
// it and calls openSlide() from its watch button.
class SlidePage : public QWidget
{
    Q_OBJECT
public:
    // The watch button's two waits of 50 ms.
    static constexpr int openStepMs = 50;

    SlidePage(const SkinValues &values, const Slide &slide, QWidget *parent = nullptr);

    const Slide &slide() const { return m_slide; }
    void setGlowing(bool glowing);
    bool isGlowing() const { return m_glowing; }
    // The rounded box that holds the picture, in this widget.
    QRect boxRect() const;
    NetworkImageView *picture() const { return m_picture; }

    // 100 ms later: a poster opens its detail with black as the colour, a
    // channel without a poster its channel detail, a slide with neither nothing.
    void openSlide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Lays out the skin's own parts inside the box.
    virtual void layoutContent(const QRect &box) = 0;

    const SkinValues &m_values;

private:
    Slide m_slide;
    NetworkImageView *m_picture;
    SlideGlow m_glow;
    bool m_glowing = false;
};

} // namespace corvane::skins
