#pragma once

#include "toolkit/NetworkImageView.h"

namespace corvane {

// A placeholder picture, then the picture at an address fading in over it
// (300 ms, linear, unless set otherwise), covering its area. Kept in memory only.
class FadeInImage : public NetworkImageView
{
    Q_OBJECT

public:
    explicit FadeInImage(QWidget *parent = nullptr);
    FadeInImage(
        const QImage &placeholder, int fadeInMs, const QEasingCurve &curve, QWidget *parent = nullptr);

    void setPlaceholderImage(const QImage &placeholder);
};

} // namespace corvane
