#pragma once

#include <QTextBrowser>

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
    // How many resource fetches were refused; for tests.
    int refusedResources() const { return m_refused; }

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_css;
    int m_refused = 0;
};

} // namespace corvane
