#include "skins/cadrix/CadrixValues.h"
#include "skins/common/SlideGlow.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/varnel/VarnelValues.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::skins;

namespace {

// A page of `pageSize` with the glow around `box`, over the home's dark
// background, drawn either from the pieces or layer by layer.
QImage render(const SlideGlow &glow, QSize pageSize, QRect box, qreal dpr, bool pieced)
{
    QImage image(pageSize * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xFF101010));
    QPainter painter(&image);
    if (pieced)
        glow.paint(painter, box);
    else
        glow.paintLayers(painter, box);
    return image;
}

int largestDifference(const QImage &a, const QImage &b, QPoint *where)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d
                = qMax(qMax(qAbs(qRed(rowA[x]) - qRed(rowB[x])), qAbs(qGreen(rowA[x]) - qGreen(rowB[x]))),
                    qMax(qAbs(qBlue(rowA[x]) - qBlue(rowB[x])), qAbs(qAlpha(rowA[x]) - qAlpha(rowB[x]))));
            if (d > largest) {
                largest = d;
                *where = QPoint(x, y);
            }
        }
    }
    return largest;
}

struct GlowCase
{
    const char *name;
    SlideGlow glow;
    QSize page;
    QRect box;
    qreal dpr;
};

} // namespace

// The pieced glow must look like the glow drawn layer by layer at any page
// size the carousel gives a page while it moves: no seam where a stretched
// strip meets a corner, nothing shifted by a pixel, the middle of a filled
// glow covered and that of a ring glow left alone.
TEST(SlideGlowTest, PiecesLookLikeTheLayersAtEverySize)
{
    const SlideGlow rings = SlideGlow::rings(varnel::values().style, varnel::values().style.slideInset);
    const SlideGlow blueRings = SlideGlow::rings(olvani::values().style, olvani::values().style.slideInset);
    const SlideGlow layers = SlideGlow::filledLayers(cadrix::cadrix().style);
    const std::vector<GlowCase> cases = {
        { "rings, a wide page", rings, { 1536, 535 }, { 48, 0, 1440, 535 }, 1.0 },
        { "rings, a shrinking side page, odd sizes", blueRings, { 611, 213 }, { 48, 0, 515, 213 }, 1.0 },
        { "rings, away from the edges", rings, { 400, 300 }, { 60, 70, 257, 131 }, 1.0 },
        { "rings, the smallest box for pieces", rings, { 200, 200 }, { 48, 48, 21, 21 }, 1.0 },
        { "rings, under the smallest box", rings, { 200, 200 }, { 48, 48, 12, 30 }, 1.0 },
        { "rings, pixel ratio 2", rings, { 300, 160 }, { 48, 20, 201, 121 }, 2.0 },
        { "layers, a wide page", layers, { 819, 315 }, { 48, 0, 723, 315 }, 1.0 },
        { "layers, a shrinking side page, odd sizes", layers, { 573, 221 }, { 48, 0, 477, 221 }, 1.0 },
        { "layers, away from the edges", layers, { 400, 300 }, { 50, 50, 141, 181 }, 1.0 },
        { "layers, under the smallest box", layers, { 300, 200 }, { 60, 60, 100, 40 }, 1.0 },
        { "layers, pixel ratio 2", layers, { 300, 160 }, { 48, 10, 203, 141 }, 2.0 },
    };
    for (const GlowCase &c : cases) {
        const QImage direct = render(c.glow, c.page, c.box, c.dpr, false);
        const QImage pieced = render(c.glow, c.page, c.box, c.dpr, true);
        QPoint where;
        // A few steps of rounding: the layers are blended onto transparent
        // first and then onto the page. A piece a pixel off, or a seam,
        // differs by a layer's strength near the box (some 17 steps and more).
        EXPECT_LE(largestDifference(direct, pieced, &where), 4)
            << c.name << " at " << where.x() << "," << where.y();
    }
}
