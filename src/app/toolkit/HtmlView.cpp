#include "toolkit/HtmlView.h"

#include "toolkit/ClockAnimation.h"
#include "toolkit/ImageLoader.h"

#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

namespace corvane {

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
    , m_scroll(new ClockAnimation(this))
{
    connect(m_scroll, &ClockAnimation::valueChanged, this,
        [this](double value) { verticalScrollBar()->setValue(qRound(value)); });
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void HtmlView::setStyleOverride(const QString &css)
{
    m_css = css;
    document()->setDefaultStyleSheet(css);
}

void HtmlView::setPictureLoader(ImageLoader *loader)
{
    m_loader = loader;
}

void HtmlView::setHtmlText(const QString &html, const QUrl &base)
{
    // Pictures of an earlier text that arrive late are not placed in this one.
    ++m_generation;
    m_requested.clear();
    document()->setBaseUrl(base);
    document()->setDefaultStyleSheet(m_css);
    setHtml(html);
}

void HtmlView::scrollToOffset(int offset, int durationMs, const QEasingCurve &curve)
{
    m_scroll->stop();
    const int target = std::clamp(offset, 0, maxScrollOffset());
    if (durationMs <= 0) {
        verticalScrollBar()->setValue(target);
        return;
    }
    m_scroll->setStartValue(scrollOffset());
    m_scroll->setEndValue(target);
    m_scroll->setDuration(durationMs);
    m_scroll->setEasingCurve(curve);
    m_scroll->start();
}

int HtmlView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

int HtmlView::maxScrollOffset() const
{
    return verticalScrollBar()->maximum();
}

QVariant HtmlView::loadResource(int type, const QUrl &name)
{
    const QString scheme = name.scheme().toLower();
    const bool remote = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (type == QTextDocument::ImageResource && m_loader && remote)
        requestPicture(name);
    else
        ++m_refused;
    // Always a value, never a null answer: on a null one the document reads
    // local files and data addresses by itself. A picture on its way holds a
    // clear pixel until it arrives and the text is laid out again.
    if (type == QTextDocument::ImageResource) {
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    return QByteArray("");
}

void HtmlView::requestPicture(const QUrl &url)
{
    if (m_requested.contains(url))
        return;
    m_requested.insert(url);
    const quint64 generation = m_generation;
    m_loader->load(url, this, [this, url, generation](const QImage &image) {
        // A cached picture comes back while the text is being laid out:
        // placing it then would lay the text out again from inside that.
        QMetaObject::invokeMethod(
            this, [this, url, generation, image] { placePicture(url, generation, image); },
            Qt::QueuedConnection);
    });
}

void HtmlView::placePicture(const QUrl &url, quint64 generation, const QImage &image)
{
    if (generation != m_generation || image.isNull())
        return;
    // A picture wider than the text is drawn at the text's width.
    const int room = std::max(1, viewport()->width() - 2 * int(document()->documentMargin()));
    const QImage shown = image.width() > room ? image.scaledToWidth(room, Qt::SmoothTransformation) : image;
    document()->addResource(QTextDocument::ImageResource, url, shown);
    // Lays the text out again with the picture's size; the scroll offset stays.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    ++m_shown;
    emit pictureShown(url);
}

} // namespace corvane
