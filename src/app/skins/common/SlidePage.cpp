#include "skins/common/SlidePage.h"

#include "skins/common/DetailOpener.h"
#include "toolkit/NetworkImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::skins {

SlidePage::SlidePage(const SkinValues &values, const Slide &slide, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_slide(slide)
    , m_picture(new NetworkImageView(this))
{
    setObjectName(QStringLiteral("slidePage"));
    m_picture->setFit(NetworkImageView::Fit::Fill);
    m_picture->setClip(NetworkImageView::Clip::Rounded, values.style.slideRadius);
    m_picture->setPlaceholder(ImageStandIn::color(values.style.slidePlaceholder));
    m_picture->setErrorView(ImageStandIn::errorIcon(Qt::white, values.style.slidePlaceholder));
    m_picture->setUrl(QUrl(slide.image.value_or(QString())));
}

QRect SlidePage::boxRect() const
{
    const int inset = m_values.style.slideInset;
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
    layoutContent(box);
}

void SlidePage::paintEvent(QPaintEvent *)
{
    if (!m_glowing)
        return;
    // The glow spreads into the page's side margins around the rounded box.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const QColor glow = m_values.style.slideGlow;
    const int spread = qMin(int(m_values.style.slideGlowBlur / 2), m_values.style.slideInset);
    for (int i = spread; i >= 1; --i) {
        QColor ring = glow;
        ring.setAlphaF(glow.alphaF() * (1.0 - double(i) / (spread + 1)) * 0.35);
        painter.setPen(QPen(ring, 2.0));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = m_values.style.slideRadius + i;
        painter.drawRoundedRect(box.adjusted(-i, -i, i, i), radius, radius);
    }
}

} // namespace corvane::skins
