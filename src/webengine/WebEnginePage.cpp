#include "WebEnginePage.h"

namespace corvane {

WebEnginePage::WebEnginePage(QWebEngineProfile *profile, Policy policy, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_policy(std::move(policy))
{ }

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return !m_policy || m_policy(url, isMainFrame);
}

void WebEnginePage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
    // Page scripts may print addresses and keys; their console stays out of ours.
}

} // namespace corvane
