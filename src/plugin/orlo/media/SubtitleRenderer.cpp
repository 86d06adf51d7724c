#include "SubtitleRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace orlo::media {

namespace {

// Keeps a cue list from growing without bound on a long stream.
constexpr size_t maxCues = 2000;

} // namespace

QString SubtitleRenderer::plainText(const QByteArray &markup)
{
    QString text = QString::fromUtf8(markup);
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.trimmed();
}

QByteArray SubtitleRenderer::terminateWebVtt(const QByteArray &segment)
{
    if (segment.endsWith("\n\n") || segment.endsWith("\r\n\r\n"))
        return segment;
    if (segment.endsWith('\n'))
        return segment + '\n';
    return segment + "\n\n";
}

void SubtitleRenderer::addCue(const std::string &stream, int64_t start, int64_t end, const QByteArray &markup)
{
    Cue cue { stream, start, end, plainText(markup) };
    if (cue.text.isEmpty() || end <= start)
        return;
    std::lock_guard lock(m_mutex);
    // Segments overlap at their edges, and a stream restarted by a selection
    // sends its segment again: a cue already held is not added twice.
    auto at = std::lower_bound(
        m_cues.begin(), m_cues.end(), start, [](const Cue &held, int64_t time) { return held.start < time; });
    for (auto it = at; it != m_cues.end() && it->start == start; ++it) {
        if (it->stream == cue.stream && it->text == cue.text)
            return;
    }
    m_cues.insert(at, std::move(cue));
    if (m_cues.size() > maxCues)
        m_cues.erase(m_cues.begin());
}

void SubtitleRenderer::show(const std::string &stream)
{
    std::lock_guard lock(m_mutex);
    m_shown = stream;
}

QString SubtitleRenderer::textAt(int64_t time) const
{
    std::lock_guard lock(m_mutex);
    QStringList lines;
    if (m_shown.empty())
        return {};
    for (const Cue &cue : m_cues) {
        if (cue.start > time)
            break;
        if (time < cue.end && cue.stream == m_shown)
            lines.append(cue.text);
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<corvane::engine::PixelBuffer> SubtitleRenderer::render(const QSize &size, const QString &text)
{
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    // Format_ARGB32_Premultiplied is premultiplied B, G, R, A in memory on the
    // little-endian machines we run on: what the view expects. Drawn into a
    // buffer of our own, then handed over without a copy.
    auto image = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
    if (image->isNull())
        return std::nullopt;
    image->fill(Qt::transparent);
    if (!text.isEmpty()) {
        QPainter painter(image.get());
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPixelSize(std::max(10, size.height() / 18));
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const int lineHeight = metrics.height();
        const int margin = std::max(4, size.height() / 20);
        int y = size.height() - margin - lineHeight * int(lines.size());
        for (const QString &line : lines) {
            const int width = metrics.horizontalAdvance(line);
            const QRect box(
                (size.width() - width) / 2 - lineHeight / 4, y, width + lineHeight / 2, lineHeight);
            // A dark box behind white text reads on any picture.
            painter.fillRect(box, QColor(0, 0, 0, 160));
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, line);
            y += lineHeight;
        }
    }
    corvane::engine::PixelBuffer pixels;
    pixels.data = image->constBits();
    pixels.width = image->width();
    pixels.height = image->height();
    pixels.stride = int(image->bytesPerLine());
    pixels.owner = image;
    return pixels;
}

} // namespace orlo::media
