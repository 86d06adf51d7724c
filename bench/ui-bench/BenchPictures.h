#pragma once

#include <QByteArray>
#include <QImage>

namespace corvane::bench {

// A poster-like picture: a diagonal gradient in a hue chosen by `seed`, with a
// large number on it, so that neighbouring cards differ.
QImage posterPicture(int seed, const QSize &size = QSize(300, 450));
QByteArray jpeg(const QImage &image);

} // namespace corvane::bench
