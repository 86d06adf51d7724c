#include "toolkit/WebViewPage.h"

#include "toolkit/WebView.h"

namespace corvane {

WebViewPage::WebViewPage(QWebEngineProfile *profile, WebView *owner)
    : QWebEnginePage(profile, owner)
    , m_owner(owner)
{ }

bool WebViewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return m_owner->allowNavigation(url, isMainFrame);
}

void WebViewPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
    // Page scripts may print addresses and keys; their console stays out of ours.
}

} // namespace corvane
