#pragma once

#include <QEasingCurve>
#include <QTextBrowser>

class QVariantAnimation;

namespace corvane {

// Shows an HTML text (a privacy policy) as rendered markup. Links do not
// navigate and nothing is fetched: images and style sheets the text points at
// stay out, because the text comes from a server.
class HtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HtmlView(QWidget *parent = nullptr);

    // CSS applied under the text's own styles, e.g. "* { color: white; }".
    void setStyleOverride(const QString &css);
    void setHtmlText(const QString &html);
    // Scrolls the text to a pixel offset (clamped to its ends) over a duration
    // and curve; a later scroll replaces one in flight.
    void scrollToOffset(int offset, int durationMs, const QEasingCurve &curve);
    int scrollOffset() const;
    int maxScrollOffset() const;

    // How many resource fetches were refused; for tests.
    int refusedResources() const { return m_refused; }

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_css;
    QVariantAnimation *m_scroll;
    int m_refused = 0;
};

} // namespace corvane
