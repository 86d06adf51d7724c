/*
 * Paints one controller's video and subtitle textures into a widget. Frame signals only mark a
 * texture stale and ask for a repaint; paintEvent then pulls the newest pixels through newest and
 * draws them inside pictureRect. Size and subtitle changes reach the same repaint through
 * listeners on the controller. Whether the controller is borrowed or made here decides what the
 * destructor does: detach the listeners, or dispose the controller.
 */
#include "Orlo.h"

#include "VideoController.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/TextureRegistry.h"

#include <QPainter>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {

// Wraps the producer's buffer without copying its pixels; the buffer's owner
// lives as long as the image does.
QImage wrap(const engine::PixelBuffer &buffer)
{
    // A row needs four bytes per pixel, so a 640 pixel wide buffer must have a stride of at least
    // 2560; anything less gives a null image.
    if (!buffer.data || buffer.width <= 0 || buffer.height <= 0 || buffer.stride < buffer.width * 4)
        return {};
    // This heap copy of the shared pointer keeps the pixels alive until QImage runs the cleanup
    // function, which deletes it.
    auto *owner = new std::shared_ptr<const void>(buffer.owner);
    return QImage(
        buffer.data, buffer.width, buffer.height, buffer.stride, QImage::Format_ARGB32_Premultiplied,
        [](void *held) { delete static_cast<std::shared_ptr<const void> *>(held); }, owner);
}

} // namespace

Orlo::Orlo(engine::Engine *engine, VideoController *controller, OnCreated onCreated, QWidget *parent,
    QColor background)
    : QWidget(parent)
    , m_engine(engine)
    , m_background(background)
{
    // Qt no longer clears the background, so paintEvent must fill the whole widget each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (controller && !controller->isDisposed()) {
        m_controller = controller;
        m_external = true;
    } else {
        m_controller = new VideoController(engine->appMessenger(), {}, this);
    }
    // The callback runs inside the constructor, so the caller has the controller before it has the
    // view.
    if (onCreated)
        onCreated(m_controller);
    m_sizeListener = m_controller->videoSize.addListener([this] { scheduleRedraw(); });
    m_subtitleListener = m_controller->showSubtitle.addListener([this] { scheduleRedraw(); });
    connect(engine->textures(), &engine::TextureRegistry::frameAvailable, this, &Orlo::onFrameAvailable);
}

Orlo::~Orlo()
{
    // A borrowed controller can outlive the view, and its listeners capture this, so they must go.
    // An own controller is disposed now; its destructor, run later as a child of the widget, finds
    // that done and returns early.
    if (m_external) {
        detachListeners();
    } else if (m_controller) {
        m_controller->dispose();
    }
}

void Orlo::detachListeners()
{
    if (!m_controller || m_controller->isDisposed())
        return;
    m_controller->videoSize.removeListener(m_sizeListener);
    m_controller->showSubtitle.removeListener(m_subtitleListener);
}

void Orlo::scheduleRedraw()
{
    // Several changes in one turn of the event loop make one redraw.
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // With this as context, Qt drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        update();
    });
}

void Orlo::onFrameAvailable(qint64 id)
{
    // The registry signals for its textures in general, so the id is matched here; a controller
    // that has no ids yet matches nothing.
    if (!m_controller)
        return;
    if (m_controller->id() == id)
        m_video.stale = true;
    else if (m_controller->subId() == id)
        m_subtitle.stale = true;
    else
        return;
    update();
}

const QImage &Orlo::newest(qint64 id, Frame &frame)
{
    // Copied only when painting, so marks that come faster than the screen
    // refreshes cost nothing.
    if (frame.stale && m_engine) {
        // If no buffer comes back, the previous image stays on screen until the next frame signal
        // marks it stale again.
        frame.stale = false;
        if (auto buffer = m_engine->textures()->copyPixelBuffer(id))
            frame.image = wrap(*buffer);
    }
    return frame.image;
}

engine::Engine *Orlo::engineOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *view = qobject_cast<const engine::EngineView *>(at))
            return view->engine();
    }
    return nullptr;
}

QRect Orlo::pictureRect() const
{
    if (!m_controller)
        return {};
    const QSizeF size = m_controller->videoSize.value();
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    // A 1920x1080 picture in an 800x600 view becomes 800x450 with its origin at (0, 75). Aligning
    // outward to whole pixels can pass the edge, hence the intersection.
    const QSizeF fitted = size.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QPointF origin((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0);
    return QRectF(origin, fitted).toAlignedRect().intersected(rect());
}

void Orlo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QRect target = pictureRect();
    // A controller that is gone gives an empty rectangle, so this test also guards the dereference
    // after it.
    if (target.isEmpty() || !m_controller->id())
        return;
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &video = newest(*m_controller->id(), m_video);
    if (!video.isNull())
        painter.drawImage(target, video);
    if (m_controller->subId() && m_controller->showSubtitle.value()) {
        const QImage &subtitles = newest(*m_controller->subId(), m_subtitle);
        if (!subtitles.isNull())
            painter.drawImage(target, subtitles);
    }
}

} // namespace corvane
