#include "toolkit/NetworkImageView.h"

#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageDecoder.h"
#include "toolkit/ImageLoader.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <memory>

namespace corvane {

NetworkImageView::NetworkImageView(QWidget *parent)
    : QWidget(parent)
    , m_fadeInCurve(Curves::easeIn())
    , m_fadeOutCurve(Curves::easeOut())
    , m_fadeIn(new QVariantAnimation(this))
    , m_fadeOut(new QVariantAnimation(this))
    , m_spinner(new QVariantAnimation(this))
    , m_resizeSettle(new QTimer(this))
    , m_nextTry(new ClockTimer(this))
{
    m_nextTry->setSingleShot(true);
    connect(m_nextTry, &ClockTimer::timeout, this, &NetworkImageView::tryAgain);
    m_resizeSettle->setSingleShot(true);
    // Each resize restarts the timer, so the picture is scaled again 120 ms after the last one.
    m_resizeSettle->setInterval(120);
    connect(m_resizeSettle, &QTimer::timeout, this, &NetworkImageView::resizeSettled);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Setting a duration or curve can make a stopped animation recompute and emit its value.
        // Just a running fade may move the opacity, or it would overwrite what onImage() has set.
        if (m_fadeIn->state() != QAbstractAnimation::Running)
            return;
        m_imageOpacity = value.toDouble();
        update();
    });
    m_fadeOut->setStartValue(1.0);
    m_fadeOut->setEndValue(0.0);
    connect(m_fadeOut, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_fadeOut->state() != QAbstractAnimation::Running)
            return;
        m_placeholderOpacity = value.toDouble();
        update();
    });
    connect(m_fadeIn, &QVariantAnimation::finished, this, [this]() {
        // Ends on full opacity even when the curve given to setFadeIn() does not end at exactly 1.
        m_imageOpacity = 1.0;
        update();
    });
    connect(m_fadeOut, &QVariantAnimation::finished, this, [this]() {
        m_placeholderOpacity = 0.0;
        update();
    });
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(1000);
    // Loops without end, so updateSpinner() has to stop it once no spinner is on show.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_spinnerAngle = value.toDouble();
        update();
    });
}

NetworkImageView::~NetworkImageView() = default;

ImageLoader *NetworkImageView::loader() const
{
    // Looked up at each request: a loader set later serves the next request and leaves one under
    // way where it is.
    return m_loader ? m_loader : ImageLoader::shared();
}

void NetworkImageView::setLoader(ImageLoader *loader)
{
    m_loader = loader;
}

void NetworkImageView::prefetch(const QUrl &url, QObject *context)
{
    // Goes to the shared loader, whatever loader a view was given with setLoader().
    ImageLoader::shared()->prefetch(url, context);
}

// Makes the object whose life stands for the view's current request. Deleting the old one tells
// the loader that this view no longer waits, so a transfer nobody else wants is aborted while the
// view itself lives on.
QObject *NetworkImageView::newRequest()
{
    delete m_request;
    m_request = new QObject(this);
    return m_request;
}

void NetworkImageView::setUrl(const QUrl &url)
{
    // Setting the same address again does nothing, even after a failure. In the Empty state it
    // goes on, so an empty address there still ends as a failure with the error view.
    if (url == m_url && m_state != State::Empty)
        return;
    m_url = url;
    startLoad();
}

void NetworkImageView::setImage(const QImage &image)
{
    // Makes answers still due for the former address stale, so they cannot replace this picture.
    ++m_generation;
    m_nextTry->stop();
    delete m_request;
    m_request = nullptr;
    // An empty address also tells rendered() to keep the full picture, since no loader could
    // supply it again.
    m_url = QUrl();
    onImage(image, true);
}

void NetworkImageView::startLoad()
{
    const quint64 generation = ++m_generation;
    m_nextTry->stop();
    m_fadeIn->stop();
    m_fadeOut->stop();
    m_image = QImage();
    invalidate();
    m_state = State::Loading;
    m_placeholderOpacity = 1.0;
    m_imageOpacity = 0.0;
    // The sizes asked for belonged to the former picture; the new one may need the same size.
    m_askedFor = QSize();
    QObject *request = newRequest();
    if (m_url.isEmpty()) {
        onImage(QImage(), true);
        return;
    }
    // The memory cache answers inside load(); anything later came over the network.
    auto synchronous = std::make_shared<bool>(true);
    loader()->load(
        m_url, request,
        [this, generation, synchronous](const QImage &image) {
            // A later address replaced this one while it loaded.
            if (generation != m_generation)
                return;
            // Read when the answer comes: true while load() is still running, false afterwards.
            // The flag is shared because the callback can outlive this function.
            onImage(image, *synchronous);
        },
        m_useDiskCache, drawnSizeOf(this), m_useMemoryCache);
    *synchronous = false;
    // The answer came inside load() and onImage() has already set the state and repainted.
    if (m_state != State::Loading)
        return;
    updateSpinner();
    update();
}

// Takes the final answer for an address, or a picture set directly. A null image means failure;
// `immediate` skips both fades.
void NetworkImageView::onImage(const QImage &image, bool immediate)
{
    m_fadeIn->stop();
    m_fadeOut->stop();
    m_image = image;
    invalidate();
    if (image.isNull()) {
        m_state = State::Failed;
        m_placeholderOpacity = 0.0;
        m_imageOpacity = 0.0;
        updateSpinner();
        update();
        // Started before the signal: a listener that sets another address then runs startLoad(),
        // which stops this timer again.
        waitForNextTry();
        emit loadFailed();
        return;
    }
    m_state = State::Loaded;
    // Scale and clip now rather than in the first frame that shows the view,
    // so a row scrolling into view only copies pixels. A hidden view may not
    // have its final size yet: it scales when first painted.
    if (isVisible() && !size().isEmpty())
        rendered();
    // A picture ready at once (memory cache) shows without a fade, as nothing stood in its place.
    if (immediate || m_fadeInMs <= 0) {
        m_imageOpacity = 1.0;
    } else {
        // Set before the duration and curve, whose changes the valueChanged handler ignores until
        // the fade runs.
        m_imageOpacity = 0.0;
        m_fadeIn->setDuration(m_fadeInMs);
        m_fadeIn->setEasingCurve(m_fadeInCurve);
        m_fadeIn->start();
    }
    if (immediate || m_fadeOutMs <= 0) {
        m_placeholderOpacity = 0.0;
    } else {
        m_placeholderOpacity = 1.0;
        m_fadeOut->setDuration(m_fadeOutMs);
        m_fadeOut->setEasingCurve(m_fadeOutCurve);
        m_fadeOut->start();
    }
    updateSpinner();
    update();
    emit imageLoaded();
}

void NetworkImageView::waitForNextTry()
{
    // The loader tells every view of an address the same time, so that many
    // views asking again at once cost one request.
    const int wait = m_url.isEmpty() ? -1 : loader()->nextTryIn(m_url, this);
    // -1 means no further try: the address is empty, or the loader expects the same failure again.
    // 0 asks again as soon as the timer fires.
    if (wait >= 0)
        m_nextTry->start(wait);
}

// Asks again for a failed address without going back to Loading. A null answer starts the next
// wait, so the tries go on until a picture comes, the loader answers -1, or another address or
// picture is set.
void NetworkImageView::tryAgain()
{
    if (m_state != State::Failed || m_url.isEmpty())
        return;
    // The error view stays until the picture comes: a try that fails again
    // changes nothing on screen and is told to nobody.
    const quint64 generation = ++m_generation;
    auto synchronous = std::make_shared<bool>(true);
    loader()->load(
        m_url, newRequest(),
        [this, generation, synchronous](const QImage &image) {
            if (generation != m_generation)
                return;
            if (image.isNull())
                waitForNextTry();
            else
                onImage(image, *synchronous);
        },
        m_useDiskCache, drawnSizeOf(this), m_useMemoryCache);
    *synchronous = false;
}

// Like the alignment and clip setters, needs just a new scaled copy, so the old one stays until
// rendered() replaces it.
void NetworkImageView::setFit(Fit fit)
{
    m_fit = fit;
    layoutChanged();
    update();
}

void NetworkImageView::setImageAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    layoutChanged();
    update();
}

void NetworkImageView::setClip(Clip clip, qreal radius)
{
    m_clip = clip;
    m_radius = radius;
    layoutChanged();
    update();
}

void NetworkImageView::setPlaceholder(const ImageStandIn &standIn)
{
    m_placeholder = standIn;
    updateSpinner();
    update();
}

void NetworkImageView::setErrorView(const ImageStandIn &standIn)
{
    m_errorView = standIn;
    updateSpinner();
    update();
}

// Counts from the next picture on; a fade already running keeps its duration and curve. A duration
// of 0 or less shows the picture at once.
void NetworkImageView::setFadeIn(int durationMs, const QEasingCurve &curve)
{
    m_fadeInMs = durationMs;
    m_fadeInCurve = curve;
}

void NetworkImageView::setFadeOut(int durationMs, const QEasingCurve &curve)
{
    m_fadeOutMs = durationMs;
    m_fadeOutCurve = curve;
}

void NetworkImageView::setUseMemoryCache(bool use)
{
    m_useMemoryCache = use;
}

void NetworkImageView::setUseDiskCache(bool use)
{
    m_useDiskCache = use;
}

void NetworkImageView::setPreferredSize(const QSize &size)
{
    // Also serves as the drawn size for decoding until the widget is given a real one; see
    // drawnSizeOf().
    m_preferredSize = size;
    updateGeometry();
}

QSize NetworkImageView::sizeHint() const
{
    if (m_preferredSize.isValid())
        return m_preferredSize;
    return QSize(100, 100);
}

// Drops the scaled copy at once, for when the picture itself changes. layoutChanged() keeps it, as
// the same picture can be shown stretched meanwhile.
void NetworkImageView::invalidate()
{
    m_resizeSettle->stop();
    m_renderedValid = false;
    m_rendered = QPixmap();
}

void NetworkImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While a view is resized frame after frame (a carousel page growing), the
    // last scaled copy is stretched and the picture is scaled again only once
    // the size holds still.
    if (isVisible() && m_state == State::Loaded && !m_rendered.isNull()) {
        // The copy still counts as valid here, so rendered() returns it as it is and paintEvent()
        // stretches it to the new size.
        m_resizeSettle->start();
        return;
    }
    layoutChanged();
}

void NetworkImageView::resizeSettled()
{
    layoutChanged();
    update();
}

void NetworkImageView::layoutChanged()
{
    m_resizeSettle->stop();
    // With the full picture still held, this is enough: the next rendered() scales it anew.
    m_renderedValid = false;
    if (m_state != State::Loaded || !m_image.isNull() || m_url.isEmpty())
        return;
    // The full picture was let go once scaled; ask the loader again (memory,
    // else disk) and show the old scaled copy meanwhile.
    const quint64 generation = m_generation;
    loader()->load(
        m_url, this,
        [this, generation](const QImage &image) {
            // A failed answer leaves the old copy on show instead of turning a loaded view into a
            // failed one.
            if (generation != m_generation || image.isNull())
                return;
            m_image = image;
            m_renderedValid = false;
            update();
        },
        m_useDiskCache, drawnSizeOf(this), m_useMemoryCache);
}

ImageLoader::DrawnSize NetworkImageView::drawnSizeOf(NetworkImageView *view)
{
    // Asked when the picture is decoded, by which time a view built with its
    // address has usually been laid out; until then its size means nothing.
    return [view]() -> QSize {
        // WA_Resized is set once the widget has been given a size. A 150x225 view at a pixel ratio
        // of 2 asks for 300x450.
        const QSize logical = view->testAttribute(Qt::WA_Resized) ? view->size() : view->m_preferredSize;
        if (logical.isEmpty())
            return {};
        return (QSizeF(logical) * view->devicePixelRatioF()).toSize();
    };
}

void NetworkImageView::askForSharperPicture(const QSize &pixels)
{
    // A picture decoded for a smaller view (or before this one had its size)
    // is asked for again at this size, once per size; meanwhile it is drawn
    // scaled up.
    if (m_url.isEmpty() || m_askedFor == pixels || ImageDecoder::covers(m_image.size(), pixels))
        return;
    // Noted before asking. A source smaller than the view never covers it, and without this each
    // new copy at that size would ask again.
    m_askedFor = pixels;
    const quint64 generation = m_generation;
    loader()->load(
        m_url, m_request ? m_request : newRequest(),
        [this, generation](const QImage &image) {
            // The same picture handed back, as when the source has no more pixels to give, would
            // just be scaled a second time.
            if (generation != m_generation || image.isNull() || image.cacheKey() == m_image.cacheKey())
                return;
            m_image = image;
            m_renderedValid = false;
            update();
        },
        m_useDiskCache, drawnSizeOf(this), m_useMemoryCache);
}

void NetworkImageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange)
        update();
}

void NetworkImageView::updateSpinner()
{
    // Loaded counts as not spinning, so a spinner placeholder stands still while it fades out.
    const bool spinning = (m_state == State::Loading && m_placeholder.kind == ImageStandIn::Kind::Spinner)
        || (m_state == State::Failed && m_errorView.kind == ImageStandIn::Kind::Spinner);
    if (spinning && m_spinner->state() != QAbstractAnimation::Running)
        m_spinner->start();
    else if (!spinning)
        m_spinner->stop();
}

QPainterPath NetworkImageView::clipPath(const QRectF &bounds) const
{
    QPainterPath path;
    switch (m_clip) {
    case Clip::None:
        path.addRect(bounds);
        break;
    case Clip::Rounded:
        path.addRoundedRect(bounds, m_radius, m_radius);
        break;
    case Clip::Circle: {
        // The largest circle that fits, centred: in a 200x100 view it is 100 across, from x = 50
        // to 150.
        const qreal side = std::min(bounds.width(), bounds.height());
        path.addEllipse(QRectF(bounds.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        break;
    }
    }
    return path;
}

// Places a picture in the view in logical pixels; the result may reach beyond it. A 1000x500
// picture in a 200x200 view becomes 400x200 at x = -100 with Cover, and 200x100 at y = 50 with
// Contain, when centred.
QRectF NetworkImageView::targetRect(const QSizeF &imageSize) const
{
    const QSizeF area = size();
    QSizeF drawn = area;
    switch (m_fit) {
    case Fit::Fill:
        break;
    case Fit::Cover:
        drawn = imageSize.scaled(area, Qt::KeepAspectRatioByExpanding);
        break;
    case Fit::Contain:
        drawn = imageSize.scaled(area, Qt::KeepAspectRatio);
        break;
    case Fit::FitWidth:
        // The lower bound of 1 keeps a picture without width from dividing by zero.
        drawn = QSizeF(area.width(), imageSize.height() * area.width() / std::max(1.0, imageSize.width()));
        break;
    case Fit::FitHeight:
        drawn = QSizeF(imageSize.width() * area.height() / std::max(1.0, imageSize.height()), area.height());
        break;
    }
    // Centred unless an edge is named; left and top win over right and bottom.
    qreal x = (area.width() - drawn.width()) / 2;
    qreal y = (area.height() - drawn.height()) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = 0;
    else if (m_alignment & Qt::AlignRight)
        x = area.width() - drawn.width();
    if (m_alignment & Qt::AlignTop)
        y = 0;
    else if (m_alignment & Qt::AlignBottom)
        y = area.height() - drawn.height();
    return QRectF(QPointF(x, y), drawn);
}

const QPixmap &NetworkImageView::rendered()
{
    if (m_renderedValid)
        return m_rendered;
    if (m_image.isNull() || m_resizeSettle->isActive())
        return m_rendered; // a stale copy while resizing or while the picture is fetched again
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (!pixels.isEmpty())
        askForSharperPicture(pixels);
    // Set after asking, since a sharper picture handed over inside load() is already in m_image
    // and is drawn below. One that comes later clears the flag again.
    m_renderedValid = true;
    if (pixels.isEmpty() || m_image.isNull())
        return m_rendered;

    // Scale once from the part of the picture that shows, then clip with an
    // antialiased path by filling it with the scaled picture as a brush.
    const QRectF target = targetRect(m_image.size());
    const QRectF visible = target.intersected(QRectF(QPointF(0, 0), QSizeF(size())));
    // Past this check the target has a width and a height, so the divisions below are sound.
    if (visible.isEmpty())
        return m_rendered;
    const qreal scaleX = m_image.width() / target.width();
    const qreal scaleY = m_image.height() / target.height();
    // Maps the visible part back to picture pixels. For the 1000x500 picture covering 200x200, the
    // target is 400x200 at x = -100 and the scale 2.5, so the source starts at 250 and is 500x500.
    const QRectF source((visible.left() - target.left()) * scaleX, (visible.top() - target.top()) * scaleY,
        visible.width() * scaleX, visible.height() * scaleY);
    const QSize scaledPixels = (visible.size() * dpr).toSize().expandedTo(QSize(1, 1));
    QImage scaled = m_image.copy(source.toAlignedRect())
                        .scaled(scaledPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);

    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in logical coordinates while the canvas holds device pixels.
    canvas.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, and those outside the clip are never painted.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QBrush brush(scaled);
    // A texture starts at the painter's origin, so it is moved to where the visible part begins,
    // such as y = 50 for a centred Contain.
    brush.setTransform(QTransform::fromTranslate(visible.left(), visible.top()));
    painter.setBrush(brush);
    // A texture brush repeats, so the shape is cut to the visible part; otherwise copies would
    // fill the empty bands beside a contained picture.
    painter.drawPath(clipPath(QRectF(QPointF(0, 0), QSizeF(size()))).intersected([&] {
        QPainterPath path;
        path.addRect(visible);
        return path;
    }()));
    // Painting must end before the canvas is moved away.
    painter.end();
    m_rendered = QPixmap::fromImage(std::move(canvas));
    // Only the card-sized copy stays with the view; the loader's memory cache
    // keeps the full picture as long as it has room.
    if (!m_url.isEmpty())
        m_image = QImage();
    return m_rendered;
}

void NetworkImageView::paintStandIn(QPainter &painter, const ImageStandIn &standIn, qreal opacity)
{
    if (standIn.kind == ImageStandIn::Kind::None || opacity <= 0.0)
        return;
    const QRectF bounds = rect();
    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = clipPath(bounds);
    if (standIn.background.alpha() > 0)
        painter.fillPath(shape, standIn.background);
    switch (standIn.kind) {
    case ImageStandIn::Kind::None:
    case ImageStandIn::Kind::Color:
        break;
    case ImageStandIn::Kind::Icon: {
        const qreal side = standIn.iconSize > 0 ? standIn.iconSize : std::min(width(), height()) / 3.0;
        IconFont::paint(painter, bounds, standIn.iconName, standIn.foreground, side);
        break;
    }
    case ImageStandIn::Kind::Spinner: {
        // Shrinks in small views: a size of 24 in a 30x30 view becomes 18, with the pen at its
        // least width of 2.
        const qreal side = std::min<qreal>(standIn.iconSize, std::min(width(), height()) * 0.6);
        const QRectF ring(bounds.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        QPen pen(standIn.foreground, std::max(2.0, side / 10));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Half the pen's width is taken off each side to keep the stroke inside the ring. Angles
        // are in sixteenths of a degree and grow counter-clockwise, so the minus sign turns the
        // three-quarter arc clockwise.
        painter.drawArc(
            ring.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2),
            int(-m_spinnerAngle * 16), 270 * 16);
        break;
    }
    case ImageStandIn::Kind::Image:
        if (!standIn.image.isNull()) {
            painter.setClipPath(shape);
            const QRectF target = targetRect(standIn.image.size());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, standIn.image);
        }
        break;
    }
    painter.restore();
}

void NetworkImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_state) {
    case State::Empty:
        return;
    case State::Failed:
        paintStandIn(painter, m_errorView, 1.0);
        return;
    case State::Loading:
        paintStandIn(painter, m_placeholder, 1.0);
        return;
    case State::Loaded:
        // Drawn first, so the picture fades in over the placeholder as that fades out.
        paintStandIn(painter, m_placeholder, m_placeholderOpacity);
        break;
    }
    const QPixmap &pixmap = rendered();
    if (pixmap.isNull() || m_imageOpacity <= 0.0)
        return;
    painter.setOpacity(m_imageOpacity);
    // Rounded before comparing, as a fractional pixel ratio rarely divides evenly: 101 wide at 1.5
    // gives 152 pixels, or 101.33 logical, which still counts as 101. A copy of another size is
    // stretched.
    if (pixmap.deviceIndependentSize().toSize() == size()) {
        painter.drawPixmap(0, 0, pixmap);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), pixmap);
    }
}

} // namespace corvane
