#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

namespace corvane {

class ClockAnimation;
class ImageLoader;

// Shows an HTML text (a privacy policy) as rendered markup. Links do not
// navigate and, by default, nothing is fetched: the text comes from a server.
// With a picture loader, pictures the text names over http or https come
// through that loader (size-capped and cached like every other picture) and
// take their place once they arrive; style sheets, scripts and every other
// scheme stay out.
class HtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HtmlView(QWidget *parent = nullptr);

    // CSS applied under the text's own styles, e.g. "* { color: white; }".
    void setStyleOverride(const QString &css);
    // Replaces the text; relative picture addresses resolve against `base`.
    void setHtmlText(const QString &html, const QUrl &base = QUrl());
    // Lets pictures over http and https through `loader`; null fetches nothing.
    void setPictureLoader(ImageLoader *loader);
    // Scrolls the text to a pixel offset (clamped to its ends) over a duration
    // and curve, on the shared clock; a later scroll replaces one in flight.
    void scrollToOffset(int offset, int durationMs, const QEasingCurve &curve);
    int scrollOffset() const;
    int maxScrollOffset() const;

    // How many resource fetches were refused; for tests.
    int refusedResources() const { return m_refused; }
    // How many pictures arrived and were placed; for tests.
    int picturesShown() const { return m_shown; }

    QVariant loadResource(int type, const QUrl &name) override;

signals:
    void pictureShown(const QUrl &url);

private:
    void requestPicture(const QUrl &url);
    void placePicture(const QUrl &url, quint64 generation, const QImage &image);

    QString m_css;
    ClockAnimation *m_scroll;
    QPointer<ImageLoader> m_loader;
    // Pictures asked for in this text: each is fetched once, and one that
    // failed stays a hole rather than being asked for at every layout.
    QSet<QUrl> m_requested;
    int m_refused = 0;
    int m_shown = 0;
    quint64 m_generation = 0;
};

} // namespace corvane
