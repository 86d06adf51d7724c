#pragma once

#include "toolkit/ImageLoader.h"
#include "toolkit/ImageStandIn.h"

#include <QEasingCurve>
#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace corvane {

class ClockTimer;

// A picture from an address, through the image loader's disk and memory caches.
// Shows the placeholder while loading and the error view when the address is
// missing or fails; a loaded picture fades in while the placeholder fades out.
// After a failure that may pass (the server busy or out of reach for a
// moment) the view asks the loader again by itself while it lives, when the
// loader's wait for the address is over; the error view stays meanwhile.
// The picture is scaled and clipped once per size and kept, so repaints while
// lists scroll only copy pixels.
class NetworkImageView : public QWidget
{
    Q_OBJECT

public:
    enum class Fit { Cover, Contain, FitWidth, FitHeight, Fill };
    enum class Clip { None, Rounded, Circle };
    enum class State { Empty, Loading, Loaded, Failed };

    explicit NetworkImageView(QWidget *parent = nullptr);
    ~NetworkImageView() override;

    // An empty address shows the error view at once.
    void setUrl(const QUrl &url);
    QUrl url() const { return m_url; }
    // A picture the program already holds; no loading, no fade.
    void setImage(const QImage &image);

    void setFit(Fit fit);
    void setImageAlignment(Qt::Alignment alignment);
    void setClip(Clip clip, qreal radius = 0.0);
    void setPlaceholder(const ImageStandIn &standIn);
    void setErrorView(const ImageStandIn &standIn);
    void setFadeIn(int durationMs, const QEasingCurve &curve);
    void setFadeOut(int durationMs, const QEasingCurve &curve);
    // Without the disk cache the picture is still kept in memory.
    void setUseDiskCache(bool use);
    // Without the memory cache the decoded picture is not kept beyond this
    // view's scaled copy: for large pictures shown one at a time (a rotating
    // background), each decoded from the disk when its turn comes.
    void setUseMemoryCache(bool use);
    void setLoader(ImageLoader *loader);
    void setPreferredSize(const QSize &size);

    State state() const { return m_state; }
    // Fade-in progress of the picture, 0 to 1.
    qreal imageOpacity() const { return m_imageOpacity; }

    // Fetches a picture into the shared loader's disk cache, not decoded
    // until a view shows it. With a context, the fetch stops when the
    // context goes (the screen that wanted the pictures ahead).
    static void prefetch(const QUrl &url, QObject *context = nullptr);

    QSize sizeHint() const override;

signals:
    void imageLoaded();
    void loadFailed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ImageLoader *loader() const;
    void startLoad();
    void onImage(const QImage &image, bool immediate);
    // Arms the next try after a failure, if the failure may pass.
    void waitForNextTry();
    void tryAgain();
    void invalidate();
    void layoutChanged();
    void resizeSettled();
    QPainterPath clipPath(const QRectF &bounds) const;
    QRectF targetRect(const QSizeF &imageSize) const;
    const QPixmap &rendered();
    void paintStandIn(QPainter &painter, const ImageStandIn &standIn, qreal opacity);
    void updateSpinner();
    void askForSharperPicture(const QSize &pixels);
    static ImageLoader::DrawnSize drawnSizeOf(NetworkImageView *view);
    // A fresh stand-in for this view's interest, the previous one dropped.
    QObject *newRequest();

    QUrl m_url;
    QImage m_image;
    State m_state = State::Empty;
    Fit m_fit = Fit::Cover;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    Clip m_clip = Clip::None;
    qreal m_radius = 0.0;
    ImageStandIn m_placeholder;
    ImageStandIn m_errorView = ImageStandIn::errorIcon();
    int m_fadeInMs = 500;
    QEasingCurve m_fadeInCurve;
    int m_fadeOutMs = 1000;
    QEasingCurve m_fadeOutCurve;
    bool m_useDiskCache = true;
    bool m_useMemoryCache = true;
    ImageLoader *m_loader = nullptr;
    QSize m_preferredSize;
    quint64 m_generation = 0;
    // Stands for this view's interest in its present address: replaced when
    // the address changes, so the loader can drop a transfer nobody wants.
    QObject *m_request = nullptr;
    QSize m_askedFor; // the size a sharper copy was last asked for

    QPixmap m_rendered;
    bool m_renderedValid = false;
    qreal m_imageOpacity = 1.0;
    qreal m_placeholderOpacity = 0.0;
    QVariantAnimation *m_fadeIn;
    QVariantAnimation *m_fadeOut;
    QVariantAnimation *m_spinner;
    QTimer *m_resizeSettle;
    ClockTimer *m_nextTry;
    qreal m_spinnerAngle = 0.0;
};

} // namespace corvane
