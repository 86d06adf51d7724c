#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace corvane {

// The icon fonts: Material Icons (names as "play_arrow") and Font Awesome
// (names with the prefix "fa:", as "fa:bullhorn"), read once from the fonts the
// system's packages install. An icon's size is its font's pixel size, so a
// 20-pixel icon fills a 20 x 20 box.
class IconFont
{
public:
    enum class Family { Material, FontAwesome };

    // Loads both fonts on first use; false when a font file is missing or unreadable.
    static bool ensureLoaded();
    static QString familyName(Family family);
    static QFont font(Family family, qreal pixelSize);

    // The code point of a named icon, or 0 when the name is unknown.
    static char32_t codePoint(const QString &name);
    static Family familyOf(const QString &name);
    static QStringList names(Family family);

    // Draws the icon centred in `rect` at the rect's smaller side. An unknown
    // name draws nothing.
    static void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);
    static void paint(
        QPainter &painter, const QRectF &rect, const QString &name, const QColor &color, qreal size);
    static QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio = 1.0);
    // The same icon for the same name, colour and size, while it is among
    // the last 256 asked for.
    static QIcon icon(const QString &name, const QColor &color, int size = 64);
};

} // namespace corvane
