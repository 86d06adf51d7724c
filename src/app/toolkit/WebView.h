#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace corvane {

class WebViewBackend;

// An embedded browser for pages that play media: scripts on, a user agent of
// the caller's choice, and a navigation callback that may refuse a navigation.
// It keeps no cookies or cache on disk. The browser engine is a module loaded
// when the first web view opens; without it the view says so and shows nothing.
class WebView : public QWidget
{
    Q_OBJECT

public:
    // Returns false to refuse the navigation to `url`.
    using NavigationPolicy = std::function<bool(const QUrl &url, bool isMainFrame)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Whether the browser engine could be loaded.
    bool isAvailable() const { return m_backend != nullptr; }
    void setUserAgent(const QString &userAgent);
    QString userAgent() const;
    void setNavigationPolicy(NavigationPolicy policy);
    void load(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl);
    QUrl url() const;
    QString title() const;
    // Runs a script in the page; the result arrives on the main thread while the view lives.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {});

    // The engine's own view inside this widget (where keys go); null without the engine.
    QWidget *view() const;

signals:
    void pageStarted(const QUrl &url);
    void pageFinished(bool ok);
    void progress(int percent);
    void navigationRefused(const QUrl &url);

private:
    bool allowNavigation(const QUrl &url, bool isMainFrame);

    std::unique_ptr<WebViewBackend> m_backend;
    NavigationPolicy m_policy;
};

} // namespace corvane
