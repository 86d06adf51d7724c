/*
 * Makes numbered test pictures in memory: one function paints a gradient with the seed written in
 * the middle, the other packs an image into JPEG bytes. The same seed and size give the same
 * colours.
 */
#include "BenchPictures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

namespace corvane::bench {

QImage posterPicture(int seed, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // Each seed turns the hue by 37 degrees, wrapping at 360: seed 10 runs from hue 10 to 70.
    gradient.setColorAt(0.0, QColor::fromHsv((seed * 37) % 360, 160, 230));
    gradient.setColorAt(1.0, QColor::fromHsv((seed * 37 + 60) % 360, 200, 70));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 200));
    QFont font;
    font.setPixelSize(size.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace corvane::bench
