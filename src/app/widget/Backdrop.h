#pragma once

#include "toolkit/FadeInImage.h"

#include <optional>

namespace corvane::classic {

// The picture behind a classic screen: the focused item's image fading in
// over 300 ms (linear), covering its area, centred. An item without a picture
// shows the no-entry placeholder picture; no item shows plain black.
class Backdrop : public FadeInImage
{
    Q_OBJECT

public:
    explicit Backdrop(QWidget *parent = nullptr);

    // An item's picture: absent or empty shows the no-entry picture.
    void showPicture(const std::optional<QString> &address);
    // No item: black.
    void showNothing();

    static QUrl noEntryPicture();
};

// A gradient laid over a classic screen; it lets the pointer through.
class GradientOverlay : public QWidget
{
    Q_OBJECT

public:
    struct Stop
    {
        qreal at;
        QColor color;
    };

    // A gradient along `orientation` (left to right, or top to bottom).
    GradientOverlay(Qt::Orientation orientation, const QList<Stop> &stops, QWidget *parent = nullptr);

    void setStops(const QList<Stop> &stops);

    // From the accent colour, opaque over the left quarter, to the accent
    // colour at 54 % from the middle to the right edge.
    static QList<Stop> accentSweep(const QColor &accent);
    // From transparent (upper third) to black (lower third).
    static QList<Stop> blackFloor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    QList<Stop> m_stops;
};

} // namespace corvane::classic
