#include "toolkit/FadeInImage.h"

#include "toolkit/Curves.h"

namespace corvane {

FadeInImage::FadeInImage(QWidget *parent)
    : FadeInImage(QImage(), 300, Curves::linear(), parent)
{ }

FadeInImage::FadeInImage(const QImage &placeholder, int fadeInMs, const QEasingCurve &curve, QWidget *parent)
    : NetworkImageView(parent)
{
    setFit(Fit::Cover);
    setUseDiskCache(false);
    setFadeIn(fadeInMs, curve);
    // The placeholder stays beneath while the picture fades in over it.
    setFadeOut(fadeInMs, curve);
    setPlaceholderImage(placeholder);
}

void FadeInImage::setPlaceholderImage(const QImage &placeholder)
{
    const ImageStandIn standIn
        = placeholder.isNull() ? ImageStandIn::none() : ImageStandIn::picture(placeholder);
    setPlaceholder(standIn);
    // A picture that cannot be had leaves the placeholder showing.
    setErrorView(standIn);
}

} // namespace corvane
