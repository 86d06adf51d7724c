#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace corvane {

// What WebView asks of the browser engine. The engine lives in a module of its
// own that is loaded when the first web view opens, so that a program that
// never shows a web page neither starts nor links it. Main thread only.
class WebViewBackend
{
public:
    struct Callbacks
    {
        std::function<void(const QUrl &url)> pageStarted;
        std::function<void(bool ok)> pageFinished;
        std::function<void(int percent)> progress;
        // Returns false to refuse the navigation.
        std::function<bool(const QUrl &url, bool isMainFrame)> allowNavigation;
    };

    virtual ~WebViewBackend() = default;

    // The engine's view, a child of the parent it was made with.
    virtual QWidget *widget() const = 0;
    virtual void setUserAgent(const QString &userAgent) = 0;
    virtual QString userAgent() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // The result arrives later on the main thread, or never once the backend is gone.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};

// The module's one entry point, found by name.
using CreateWebViewBackend = WebViewBackend *(*)(QWidget *parent, WebViewBackend::Callbacks callbacks);
inline constexpr const char *createWebViewBackendSymbol = "corvaneCreateWebViewBackend";

} // namespace corvane
