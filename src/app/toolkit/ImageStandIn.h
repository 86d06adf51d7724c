#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace corvane {

// What an image view shows in place of its picture while it loads or after it
// failed: nothing, a colour, an icon on a colour, a spinner, or a local picture.
struct ImageStandIn
{
    enum class Kind { None, Color, Icon, Spinner, Image };

    Kind kind = Kind::None;
    QColor background = Qt::transparent;
    QString iconName;
    QColor foreground = Qt::white;
    qreal iconSize = 24.0; // 0: a third of the view's smaller side
    QImage image;

    static ImageStandIn none() { return {}; }
    static ImageStandIn color(const QColor &background) { return { Kind::Color, background, {}, {}, 0, {} }; }
    static ImageStandIn black() { return color(Qt::black); }
    static ImageStandIn icon(const QString &name, const QColor &foreground = Qt::white, qreal size = 24.0,
        const QColor &background = Qt::transparent)
    {
        return { Kind::Icon, background, name, foreground, size, {} };
    }
    // The standard error view: an exclamation mark in a circle.
    static ImageStandIn errorIcon(
        const QColor &foreground = Qt::white, const QColor &background = Qt::transparent)
    {
        return icon(QStringLiteral("error"), foreground, 24.0, background);
    }
    static ImageStandIn spinner(
        const QColor &foreground = Qt::white, const QColor &background = Qt::transparent)
    {
        return { Kind::Spinner, background, {}, foreground, 24.0, {} };
    }
    static ImageStandIn picture(const QImage &image)
    {
        return { Kind::Image, Qt::transparent, {}, {}, 0, image };
    }
};

} // namespace corvane
