#pragma once

#include <QWebEnginePage>
#include <functional>

namespace corvane {

// Asks a navigation policy before every navigation, and keeps page scripts'
// console out of ours.
class WebEnginePage : public QWebEnginePage
{
    Q_OBJECT

public:
    using Policy = std::function<bool(const QUrl &url, bool isMainFrame)>;

    WebEnginePage(QWebEngineProfile *profile, Policy policy, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
        const QString &sourceID) override;

private:
    Policy m_policy;
};

} // namespace corvane
