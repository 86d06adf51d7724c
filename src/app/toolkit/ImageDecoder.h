#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace corvane {

// Turns a picture's encoded bytes into pixels no larger than where they are
// drawn. Pure functions: the loader calls decode() on its worker threads.
class ImageDecoder
{
public:
    struct Limits
    {
        // Pictures whose header announces more pixels are refused before any
        // pixel is decoded (a small file can announce an enormous picture).
        qint64 maxPixels = 4096LL * 4096;
        // Refuse a picture whose file ends before its format says it does,
        // though the decoder would draw it (a cut JPEG decodes, grey below
        // the cut): for stored copies, which can be fetched again.
        bool requireComplete = false;
    };

    enum class Outcome { Decoded, NotAPicture, TooManyPixels, Incomplete };

    struct Result
    {
        Outcome outcome = Outcome::NotAPicture;
        QImage image; // premultiplied ARGB or RGB32, ready to draw
        QSize original; // the picture's own size, when its header was read
        bool full = false; // decoded at its own size, not scaled down
    };

    // `box` is the size in device pixels the picture is drawn at; the picture
    // is scaled down (never up) to the smallest size that still covers it, so
    // any fit inside the box has every pixel it draws. An empty box decodes
    // at the picture's own size.
    static Result decode(const QByteArray &bytes, const QSize &box, const Limits &limits);

    // Whether the bytes reach the end their format marks (PNG's end chunk,
    // JPEG's end of image after its last scan, GIF's trailer, the length in
    // a WebP header). Other formats count as complete.
    static bool isComplete(const QByteArray &bytes);

    // The size a picture of `original` pixels is decoded at for `box`.
    static QSize decodedSize(const QSize &original, const QSize &box);
    // Whether a picture already decoded at `decoded` pixels covers `box` as
    // well as decoding again would.
    static bool covers(const QSize &decoded, const QSize &box);
};

} // namespace corvane
