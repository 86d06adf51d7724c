#include "toolkit/WebView.h"

#include "toolkit/WebViewPage.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace corvane {

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , m_profile(new QWebEngineProfile(this)) // off the record: nothing on disk
    , m_page(new WebViewPage(m_profile, this))
    , m_view(new QWebEngineView(this))
{
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    m_view->setPage(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this]() { emit pageStarted(m_page->url()); });
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebView::pageFinished);
    connect(m_page, &QWebEnginePage::loadProgress, this, &WebView::progress);
}

WebView::~WebView()
{
    // The page must go before its profile.
    m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

void WebView::setUserAgent(const QString &userAgent)
{
    m_profile->setHttpUserAgent(userAgent);
}

QString WebView::userAgent() const
{
    return m_profile->httpUserAgent();
}

void WebView::setNavigationPolicy(NavigationPolicy policy)
{
    m_policy = std::move(policy);
}

bool WebView::allowNavigation(const QUrl &url, bool isMainFrame)
{
    if (m_policy && !m_policy(url, isMainFrame)) {
        emit navigationRefused(url);
        return false;
    }
    return true;
}

void WebView::load(const QUrl &url)
{
    m_page->load(url);
}

void WebView::setHtml(const QString &html, const QUrl &baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

QUrl WebView::url() const
{
    return m_page->url();
}

QString WebView::title() const
{
    return m_page->title();
}

void WebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    QPointer<WebView> guard(this);
    m_page->runJavaScript(script, [guard, done = std::move(done)](const QVariant &result) {
        if (guard && done)
            done(result);
    });
}

} // namespace corvane
