#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace corvane {

// The picture behind the account and community screens: scaled to cover,
// blurred, under a black veil, fading in over 300 ms on black.
class AccountBackdrop : public QWidget
{
    Q_OBJECT

public:
    // `blur` is the strength (5 for the account screens, 10 for the community
    // ones); `veil` the black veil's opacity.
    AccountBackdrop(int blur, double veil, QWidget *parent = nullptr);

    void setImage(const QImage &image);
    // Loads a picture from an address; a failing one leaves black.
    void setImageUrl(const QString &url);
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    QPixmap m_blurred;
    int m_blur;
    double m_veil;
    double m_opacity = 0.0;
    QVariantAnimation *m_fade;
};

} // namespace corvane
