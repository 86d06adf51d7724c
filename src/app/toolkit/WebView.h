#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QWebEngineProfile;
class QWebEngineView;

namespace corvane {

class WebViewPage;

// An embedded browser for pages that play media: scripts on, a user agent of
// the caller's choice, and a navigation callback that may refuse a navigation.
// It keeps no cookies or cache on disk.
class WebView : public QWidget
{
    Q_OBJECT

public:
    // Returns false to refuse the navigation to `url`.
    using NavigationPolicy = std::function<bool(const QUrl &url, bool isMainFrame)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void setUserAgent(const QString &userAgent);
    QString userAgent() const;
    void setNavigationPolicy(NavigationPolicy policy);
    void load(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl);
    QUrl url() const;
    QString title() const;
    // Runs a script in the page; the result arrives on the main thread while the view lives.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {});

    QWebEngineView *view() const { return m_view; }

signals:
    void pageStarted(const QUrl &url);
    void pageFinished(bool ok);
    void progress(int percent);
    void navigationRefused(const QUrl &url);

private:
    friend class WebViewPage;
    bool allowNavigation(const QUrl &url, bool isMainFrame);

    QWebEngineProfile *m_profile;
    WebViewPage *m_page;
    QWebEngineView *m_view;
    NavigationPolicy m_policy;
};

} // namespace corvane
