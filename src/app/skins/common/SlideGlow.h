#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace corvane::skins {

struct Style;

// The glow around a carousel page's rounded box: rounded rectangles around
// the box, each grown by its own outsets, in the glow's colour.
//
// The page changes size in the very frames where the carousel moves, and
// painting a dozen antialiased rounded rectangles of a page's size cost tens
// of milliseconds each time. Every layer's corner ends the same distance
// inside the box, so the glow is the same all along each straight side: it is
// drawn once around a small box (its corners, and a one-pixel strip of each
// side and of the middle), and a page of any size gets it by copying the
// corners and stretching the strips. The small picture depends on the layers
// and the screen's pixel ratio only, never on the page's size.
class SlideGlow
{
public:
    struct Layer
    {
        int outsetX = 0; // how far the layer reaches out of the box left and right
        int outsetY = 0; // and above and below
        qreal radius = 0; // its corner radius
        QColor colour;
        qreal penWidth = 0; // 0 fills the layer; else its outline, this wide
    };

    // The Varnel family's glow: outlines 2 wide, one a pixel further out than
    // the last, fading out over half the blur radius (at most `maxSpread`).
    static SlideGlow rings(const Style &style, int maxSpread);
    // The Cadrix family's glow: twelve filled layers, 2 to 24 out at the
    // sides and at most 4 above and below, under the page's box too.
    static SlideGlow filledLayers(const Style &style);

    explicit SlideGlow(QList<Layer> layers);

    const QList<Layer> &layers() const { return m_layers; }

    // Draws the small picture for this pixel ratio now (a few milliseconds,
    // once), so that the first frame to show the glow does not.
    void prepare(qreal dpr) const { pieces(dpr); }
    // Draws the glow around `box` (in the painter's logical coordinates).
    void paint(QPainter &painter, const QRect &box) const;
    // The same, every layer drawn as it is: what paint() copies pieces of.
    void paintLayers(QPainter &painter, const QRectF &box) const;

private:
    // Pixels the pieces need on each side of the box's edges: out of the box
    // (the layers' reach) and into it (until every corner has ended).
    struct Extent
    {
        int outX = 0;
        int outY = 0;
        int inX = 0;
        int inY = 0;
    };

    QPixmap pieces(qreal dpr) const;

    QList<Layer> m_layers;
    Extent m_extent;
    bool m_fillsBox = false; // a filled layer covers the box's middle too
    QString m_cacheKey;
};

} // namespace corvane::skins
