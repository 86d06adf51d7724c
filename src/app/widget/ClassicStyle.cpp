/*
 * Derives fonts from the application's font, keeping the pixel size at 1 or more because Qt
 * rejects zero and negative sizes.
 */
#include "widget/ClassicStyle.h"

#include <QApplication>
#include <algorithm>

namespace corvane::classic {

QFont classicFont(qreal pixelSize, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

} // namespace corvane::classic
