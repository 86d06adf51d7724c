#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace corvane::engine {
class Engine;
} // namespace corvane::engine

namespace corvane {

class VideoController;

// Shows a player's picture: black until the player reports a picture size,
// then its video texture scaled to fit inside the view (keeping the aspect
// ratio, centred, clipped) and, while subtitles are switched on, the
// subtitle texture over it.
//
// The view keeps the controller chosen when it is made; to show another one,
// make a new view. A controller given by the caller stays the caller's; one
// the view had to make itself (none given, or a disposed one) dies with it.
class Orlo : public QWidget
{
    Q_OBJECT
public:
    using OnCreated = std::function<void(VideoController *controller)>;

    Orlo(engine::Engine *engine, VideoController *controller, OnCreated onCreated, QWidget *parent = nullptr,
        QColor background = Qt::black);
    ~Orlo() override;

    // The engine whose view holds `widget` (walking up its parents), or null.
    // Screens pass it on to the player screen they open.
    static engine::Engine *engineOf(const QWidget *widget);

    VideoController *controller() const { return m_controller; }
    bool ownsController() const { return !m_external; }
    // Where the picture is drawn; empty while there is none.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Frame
    {
        QImage image;
        bool stale = true;
    };

    void scheduleRedraw();
    void onFrameAvailable(qint64 id);
    const QImage &newest(qint64 id, Frame &frame);
    void detachListeners();

    QPointer<engine::Engine> m_engine;
    QPointer<VideoController> m_controller;
    bool m_external = false;
    QColor m_background;
    int m_sizeListener = 0;
    int m_subtitleListener = 0;
    bool m_redrawPending = false;
    Frame m_video;
    Frame m_subtitle;
};

} // namespace corvane
