/*
 * Paints black, then a blurred picture at the opacity of the running fade, then the veil. The
 * blurred pixmap is made on the first paint that needs it and kept until the picture or the size
 * changes, so the frames of a fade reuse it. Pictures from an address arrive later and take the
 * same path through setImage().
 */
#include "AccountBackdrop.h"

#include "AccountStyle.h"
#include "toolkit/Curves.h"
#include "toolkit/ImageLoader.h"

#include <QPainter>
#include <QUrl>
#include <QVariantAnimation>

namespace corvane {

// The blur must be above zero, as paintEvent() divides by it.
AccountBackdrop::AccountBackdrop(int blur, double veil, QWidget *parent)
    : QWidget(parent)
    , m_blur(blur)
    , m_veil(veil)
    , m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setDuration(AccountStyle::backgroundFadeMs);
    m_fade->setEasingCurve(Curves::linear());
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
}

void AccountBackdrop::setImage(const QImage &image)
{
    m_image = image;
    m_blurred = {};
    m_fade->stop();
    m_fade->start();
    update();
}

void AccountBackdrop::setImageUrl(const QString &url)
{
    const QUrl address(url);
    // An address that cannot be loaded leaves the current picture in place.
    if (url.isEmpty() || !ImageLoader::isSupported(address))
        return;
    ImageLoader::shared()->load(address, this, [this](const QImage &image) {
        if (!image.isNull())
            setImage(image);
    });
}

void AccountBackdrop::resizeEvent(QResizeEvent *)
{
    m_blurred = {};
}

void AccountBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_blurred.isNull() || m_blurred.size() != size()) {
        // A small copy scaled up smoothly blurs at a fraction of a real
        // Gaussian's cost; the stronger the blur, the smaller the copy.
        const int smallWidth = std::max(16, width() / (m_blur * 2));
        // Blur 5 on 1920 x 1080 gives a copy of 192 x 108, blur 10 one of 96 x 54. The lower
        // limits keep the copy from becoming empty.
        const QSize small(smallWidth, std::max(1, smallWidth * height() / width()));
        // Expanding covers the target and overhangs on one axis, which the centred crop removes:
        // an 800 x 600 picture becomes 192 x 144 and loses 18 rows at the top and bottom.
        QImage copy = m_image.scaled(small, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        copy = copy.copy((copy.width() - small.width()) / 2, (copy.height() - small.height()) / 2,
            small.width(), small.height());
        m_blurred = QPixmap::fromImage(copy.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.setOpacity(m_opacity);
    painter.drawPixmap(0, 0, m_blurred);
    painter.setOpacity(1.0);
    // The veil does not take part in the fade; 0.1 gives an alpha of 25.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * m_veil)));
}

} // namespace corvane
