/*
 * Provides the two layers behind a classic screen: a picture chosen by its URL, and a gradient
 * painted over the widget's whole area. An item's address, the fallback address and the empty URL
 * for no item all go through setUrl. The gradient's stops are fractions of its length, so they
 * stretch with the widget.
 */
#include "widget/Backdrop.h"

#include "corvane/BuildSettings.h"
#include "toolkit/Curves.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvane::classic {

Backdrop::Backdrop(QWidget *parent)
    : FadeInImage(QImage(), 300, Curves::linear(), parent)
{
    setFit(Fit::Cover);
    setImageAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Black stands beneath every picture and in place of one that fails.
    setPlaceholder(ImageStandIn::black());
    setErrorView(ImageStandIn::black());
    showNothing();
}

QUrl Backdrop::noEntryPicture()
{
    return QUrl(QString::fromUtf8(build::noImageUrl));
}

void Backdrop::showPicture(const std::optional<QString> &address)
{
    // Absent and empty addresses are treated alike, and neither ends in the plain black of
    // showNothing.
    const QUrl url = address && !address->isEmpty() ? QUrl(*address) : noEntryPicture();
    setUrl(url);
}

void Backdrop::showNothing()
{
    setUrl(QUrl());
}

GradientOverlay::GradientOverlay(Qt::Orientation orientation, const QList<Stop> &stops, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_stops(stops)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientOverlay::setStops(const QList<Stop> &stops)
{
    m_stops = stops;
    update();
}

QList<GradientOverlay::Stop> GradientOverlay::accentSweep(const QColor &accent)
{
    QColor faded = accent;
    faded.setAlphaF(0.54);
    // Equal colours at both ends keep those stretches flat; the blend runs only from 0.25 to 0.5.
    return { { 0.0, accent }, { 0.25, accent }, { 0.5, faded }, { 1.0, faded } };
}

QList<GradientOverlay::Stop> GradientOverlay::blackFloor()
{
    // Both transparent stops are black with zero alpha, so only the opacity changes in the middle
    // third. At a height of 900 it rises from 300 to 600.
    return { { 0.0, Qt::transparent }, { 1.0 / 3.0, QColor(0, 0, 0, 0) }, { 2.0 / 3.0, Qt::black },
        { 1.0, Qt::black } };
}

void GradientOverlay::paintEvent(QPaintEvent *)
{
    QLinearGradient gradient(
        QPointF(0, 0), m_orientation == Qt::Horizontal ? QPointF(width(), 0) : QPointF(0, height()));
    for (const Stop &stop : m_stops)
        gradient.setColorAt(stop.at, stop.color);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

} // namespace corvane::classic
