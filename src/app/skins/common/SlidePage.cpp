/*
 * Shows one slide's picture in an inset box, paints the glow beneath it and opens the slide's
 * detail after a delay. Resizing places the picture and then the subclass's content, both from
 * boxRect(), which the glow uses too. The page keeps a reference to its SkinValues, so these must
 * outlive it.
 */
#include "skins/common/SlidePage.h"

#include "skins/common/DetailOpener.h"
#include "toolkit/NetworkImageView.h"

#include <QPainter>

namespace corvane::skins {

SlidePage::SlidePage(const SkinValues &values, const Slide &slide, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_slide(slide)
    , m_picture(new NetworkImageView(this))
    // The glow spreads into the page's side margins around the rounded box.
    , m_glow(SlideGlow::rings(values.style, values.style.slideInset))
{
    setObjectName(QStringLiteral("slidePage"));
    m_glow.prepare(devicePixelRatioF());
    m_picture->setFit(NetworkImageView::Fit::Fill);
    m_picture->setClip(NetworkImageView::Clip::Rounded, values.style.slideRadius);
    m_picture->setPlaceholder(ImageStandIn::color(values.style.slidePlaceholder));
    m_picture->setErrorView(ImageStandIn::errorIcon(Qt::white, values.style.slidePlaceholder));
    m_picture->setUrl(QUrl(slide.image.value_or(QString())));
}

QRect SlidePage::boxRect() const
{
    const int inset = m_values.style.slideInset;
    // With an inset of 48, a page 1280 wide gets a box 1184 wide; under 96 the width stays 0.
    return QRect(inset, 0, qMax(0, width() - 2 * inset), height());
}

void SlidePage::setGlowing(bool glowing)
{
    if (glowing == m_glowing)
        return;
    m_glowing = glowing;
    update();
}

void SlidePage::openSlide()
{
    const SkinValues &values = m_values;
    const Slide slide = m_slide;
    values.delay(this, openStepMs, [this, &values, slide] {
        values.delay(this, openStepMs, [this, &values, slide] {
            if (slide.poster)
                DetailOpener::openPoster(this, values, Qt::black, *slide.poster);
            else if (slide.channel)
                DetailOpener::openChannel(this, values, *slide.channel);
        });
    });
}

void SlidePage::resizeEvent(QResizeEvent *)
{
    const QRect box = boxRect();
    m_picture->setGeometry(box);
    // Called from here, not the constructor, where the pure virtual layoutContent() could not
    // reach the subclass.
    layoutContent(box);
}

void SlidePage::paintEvent(QPaintEvent *)
{
    if (!m_glowing)
        return;
    QPainter painter(this);
    // The picture is a child widget and paints over this, so the glow shows only around it.
    m_glow.paint(painter, boxRect());
}

} // namespace corvane::skins
