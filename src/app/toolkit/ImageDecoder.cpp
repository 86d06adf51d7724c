#include "toolkit/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace corvane {

namespace {

// The format the first bytes announce, for the formats pictures come in;
// empty for anything else.
QByteArray announcedFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}

} // namespace

bool ImageDecoder::isComplete(const QByteArray &bytes)
{
    const QByteArray format = announcedFormat(bytes);
    if (format == "png") {
        // The end chunk's type, then its four bytes of checksum.
        const qsizetype end = bytes.lastIndexOf("IEND");
        return end >= 0 && end + 8 <= bytes.size();
    }
    if (format == "jpeg") {
        // Scan data cannot hold a marker byte pair (0xFF is stuffed with 0x00),
        // so an end-of-image marker after the last start-of-scan is the real end.
        const qsizetype scan = bytes.lastIndexOf("\xff\xda");
        return scan >= 0 && bytes.indexOf("\xff\xd9", scan) >= 0;
    }
    if (format == "gif")
        return bytes.endsWith(';');
    if (format == "webp") {
        const quint32 riff = quint8(bytes[4]) | quint32(quint8(bytes[5])) << 8
            | quint32(quint8(bytes[6])) << 16 | quint32(quint8(bytes[7])) << 24;
        return qint64(riff) + 8 <= bytes.size();
    }
    return true;
}

QSize ImageDecoder::decodedSize(const QSize &original, const QSize &box)
{
    if (original.isEmpty() || box.isEmpty())
        return original;
    const QSize covering = original.scaled(box, Qt::KeepAspectRatioByExpanding);
    if (covering.width() >= original.width() || covering.height() >= original.height())
        return original;
    return covering.expandedTo(QSize(1, 1));
}

bool ImageDecoder::covers(const QSize &decoded, const QSize &box)
{
    if (box.isEmpty())
        return true;
    const QSize needed = decoded.scaled(box, Qt::KeepAspectRatioByExpanding);
    // A pixel of slack: scaled sizes round either way.
    return needed.width() <= decoded.width() + 1 && needed.height() <= decoded.height() + 1;
}

ImageDecoder::Result ImageDecoder::decode(const QByteArray &bytes, const QSize &box, const Limits &limits)
{
    Result result;
    if (limits.requireComplete && !isComplete(bytes)) {
        result.outcome = Outcome::Incomplete;
        return result;
    }
    QByteArray data = bytes; // shared, not copied: the buffer only reads
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Told the format, Qt asks only that format's reader; left to guess, it
    // loads every installed image plug-in (SVG, GIF, ICO...) to ask each.
    if (const QByteArray format = announcedFormat(bytes); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(false);
    // The header first: its size decides whether to decode at all.
    const QSize original = reader.size();
    result.original = original;
    if (original.isValid() && qint64(original.width()) * original.height() > limits.maxPixels) {
        result.outcome = Outcome::TooManyPixels;
        return result;
    }
    // Formats that cannot tell their size up front still may not allocate past the bound.
    const qint64 allocationMb = std::max<qint64>(1, limits.maxPixels * 4 / (1024 * 1024) + 1);
    reader.setAllocationLimit(int(std::min<qint64>(allocationMb, 1024)));
    const QSize target = decodedSize(original, box);
    const bool scaled = original.isValid() && target != original;
    if (scaled)
        reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return result;
    if (!original.isValid() && qint64(image.width()) * image.height() > limits.maxPixels) {
        result.outcome = Outcome::TooManyPixels;
        return result;
    }
    // Premultiplied pixels draw fastest and are what the views scale from.
    if (image.hasAlphaChannel())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else
        image.convertTo(QImage::Format_RGB32);
    result.outcome = Outcome::Decoded;
    result.image = std::move(image);
    result.full = !scaled;
    return result;
}

} // namespace corvane
