#pragma once

#include <QWebEnginePage>

namespace corvane {

class WebView;

// The page behind WebView: asks the view's navigation policy before every navigation.
class WebViewPage : public QWebEnginePage
{
    Q_OBJECT

public:
    WebViewPage(QWebEngineProfile *profile, WebView *owner);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
        const QString &sourceID) override;

private:
    WebView *m_owner;
};

} // namespace corvane
