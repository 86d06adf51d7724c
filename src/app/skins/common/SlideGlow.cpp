#include "skins/common/SlideGlow.h"

#include "skins/common/SkinValues.h"

#include <QPainter>
#include <QPixmapCache>
#include <cmath>

namespace corvane::skins {

namespace {

// Room for antialiasing, and for where a flattened corner meets its side.
constexpr int edgeMargin = 2;

int ceilToInt(qreal value)
{
    return int(std::ceil(value - 1e-9));
}

} // namespace

SlideGlow SlideGlow::rings(const Style &style, int maxSpread)
{
    const int spread = qMin(int(style.slideGlowBlur / 2), maxSpread);
    QList<Layer> layers;
    for (int i = spread; i >= 1; --i) {
        QColor ring = style.slideGlow;
        ring.setAlphaF(style.slideGlow.alphaF() * (1.0 - double(i) / (spread + 1)) * 0.35);
        layers.append({ i, i, style.slideRadius + i, ring, 2.0 });
    }
    return SlideGlow(layers);
}

SlideGlow SlideGlow::filledLayers(const Style &style)
{
    QList<Layer> layers;
    QColor glow = style.slideGlow;
    const qreal alpha = glow.alphaF();
    for (int i = 24; i >= 2; i -= 2) {
        glow.setAlphaF(alpha * (1.0 - i / 26.0) / 4.0);
        layers.append({ i, qMin(i, 4), style.slideRadius + i, glow, 0 });
    }
    return SlideGlow(layers);
}

SlideGlow::SlideGlow(QList<Layer> layers)
    : m_layers(std::move(layers))
{
    m_cacheKey = QStringLiteral("slideGlow");
    for (const Layer &layer : std::as_const(m_layers)) {
        const qreal halfPen = layer.penWidth / 2;
        m_fillsBox = m_fillsBox || layer.penWidth <= 0;
        m_extent.outX = qMax(m_extent.outX, ceilToInt(layer.outsetX + halfPen) + edgeMargin);
        m_extent.outY = qMax(m_extent.outY, ceilToInt(layer.outsetY + halfPen) + edgeMargin);
        // A corner ends `radius` in from the layer's own edge; an outline
        // may also reach into the box by half its width.
        m_extent.inX
            = qMax(m_extent.inX, ceilToInt(qMax(layer.radius, halfPen) - layer.outsetX) + edgeMargin);
        m_extent.inY
            = qMax(m_extent.inY, ceilToInt(qMax(layer.radius, halfPen) - layer.outsetY) + edgeMargin);
        m_cacheKey += QStringLiteral(":%1,%2,%3,%4,%5")
                          .arg(layer.outsetX)
                          .arg(layer.outsetY)
                          .arg(layer.radius)
                          .arg(layer.colour.rgba64().toArgb32(), 0, 16)
                          .arg(layer.penWidth);
    }
    m_extent.inX = qMax(m_extent.inX, 1);
    m_extent.inY = qMax(m_extent.inY, 1);
}

void SlideGlow::paintLayers(QPainter &painter, const QRectF &box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Layer &layer : m_layers) {
        if (layer.penWidth > 0) {
            painter.setPen(QPen(layer.colour, layer.penWidth));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer.colour);
        }
        painter.drawRoundedRect(box.adjusted(-layer.outsetX, -layer.outsetY, layer.outsetX, layer.outsetY),
            layer.radius, layer.radius);
    }
    painter.restore();
}

QPixmap SlideGlow::pieces(qreal dpr) const
{
    const QString key = m_cacheKey + QStringLiteral("@%1").arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const Extent &e = m_extent;
    const QSize size(2 * (e.outX + e.inX) + 1, 2 * (e.outY + e.inY) + 1);
    // Kept at a pixel ratio of 1, so that the pieces are addressed in its pixels.
    pixmap = QPixmap(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.scale(dpr, dpr);
    paintLayers(painter, QRectF(e.outX, e.outY, 2 * e.inX + 1, 2 * e.inY + 1));
    painter.end();
    // A few kilobytes: it does not push other pictures out of the cache.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void SlideGlow::paint(QPainter &painter, const QRect &box) const
{
    if (m_layers.isEmpty())
        return;
    const Extent &e = m_extent;
    // Under the size of the small box the corners would overlap: drawn as they are.
    if (box.width() < 2 * e.inX + 1 || box.height() < 2 * e.inY + 1) {
        paintLayers(painter, box);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap source = pieces(dpr);

    // Target and source edges, left to right and top to bottom: the outer
    // edge, the ends of the first corner, of the second, and the outer edge.
    const QRect outer = box.adjusted(-e.outX, -e.outY, e.outX, e.outY);
    const int cornerW = e.outX + e.inX;
    const int cornerH = e.outY + e.inY;
    const qreal xs[4] = { qreal(outer.left()), qreal(outer.left() + cornerW),
        qreal(outer.left() + outer.width() - cornerW), qreal(outer.left() + outer.width()) };
    const qreal ys[4] = { qreal(outer.top()), qreal(outer.top() + cornerH),
        qreal(outer.top() + outer.height() - cornerH), qreal(outer.top() + outer.height()) };
    const qreal sxs[4] = { 0, cornerW * dpr, (cornerW + 1) * dpr, qreal(source.width()) };
    const qreal sys[4] = { 0, cornerH * dpr, (cornerH + 1) * dpr, qreal(source.height()) };

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            // The middle of a glow of outlines is empty: nothing to copy there.
            if (target.isEmpty() || (row == 1 && column == 1 && !m_fillsBox))
                continue;
            painter.drawPixmap(target, source,
                QRectF(QPointF(sxs[column], sys[row]), QPointF(sxs[column + 1], sys[row + 1])));
        }
    }
    painter.restore();
}

} // namespace corvane::skins
