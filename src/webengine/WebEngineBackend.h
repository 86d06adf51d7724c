#pragma once

#include "toolkit/WebViewBackend.h"

class QWebEngineProfile;
class QWebEngineView;

namespace corvane {

class WebEnginePage;

// The browser engine behind WebView: an off-the-record profile (no cookies or
// cache on disk), scripts on, media that plays without a gesture. Main thread.
class WebEngineBackend : public WebViewBackend
{
public:
    WebEngineBackend(QWidget *parent, Callbacks callbacks);
    ~WebEngineBackend() override;

    QWidget *widget() const override;
    void setUserAgent(const QString &userAgent) override;
    QString userAgent() const override;
    void load(const QUrl &url) override;
    void setHtml(const QString &html, const QUrl &baseUrl) override;
    QUrl url() const override;
    QString title() const override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;

private:
    Callbacks m_callbacks;
    QWebEngineProfile *m_profile;
    WebEnginePage *m_page;
    QWebEngineView *m_view;
};

} // namespace corvane
