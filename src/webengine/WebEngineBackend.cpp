/*
 * Puts a QtWebEngine view, page and profile behind the toolkit's web view interface. Calls go down
 * to the page or its profile, and the page's load signals come back through the callbacks given at
 * construction. The exported function at the end creates the backend.
 */
#include "WebEngineBackend.h"

#include "WebEnginePage.h"

#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace corvane {

// The callbacks are moved in first, as the member order in the class has it, because the page's
// initialiser already reads allowNavigation from them.
WebEngineBackend::WebEngineBackend(QWidget *parent, Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
    , m_profile(new QWebEngineProfile(parent)) // off the record: nothing on disk
    , m_page(new WebEnginePage(m_profile, m_callbacks.allowNavigation, parent))
    , m_view(new QWebEngineView(parent))
{
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    m_view->setPage(m_page);
    // The view is the context object of these connections, so they end when it is deleted. A
    // callback left empty is skipped.
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this]() {
        if (m_callbacks.pageStarted)
            m_callbacks.pageStarted(m_page->url());
    });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
        if (m_callbacks.pageFinished)
            m_callbacks.pageFinished(ok);
    });
    QObject::connect(m_page, &QWebEnginePage::loadProgress, m_view, [this](int percent) {
        if (m_callbacks.progress)
            m_callbacks.progress(percent);
    });
}

WebEngineBackend::~WebEngineBackend()
{
    // The page must go before its profile, and the view before either.
    m_view->setPage(nullptr);
    // With the view gone, nothing the page emits while it is being deleted reaches the callbacks.
    delete m_view;
    delete m_page;
    delete m_profile;
}

QWidget *WebEngineBackend::widget() const
{
    return m_view;
}

void WebEngineBackend::setUserAgent(const QString &userAgent)
{
    // The profile belongs to this backend alone, so other web views keep their user agent.
    m_profile->setHttpUserAgent(userAgent);
}

QString WebEngineBackend::userAgent() const
{
    return m_profile->httpUserAgent();
}

void WebEngineBackend::load(const QUrl &url)
{
    m_page->load(url);
}

void WebEngineBackend::setHtml(const QString &html, const QUrl &baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

QUrl WebEngineBackend::url() const
{
    return m_page->url();
}

QString WebEngineBackend::title() const
{
    return m_page->title();
}

void WebEngineBackend::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    // The result comes later, perhaps after the page is destroyed; it is then dropped. With an
    // empty `done` the script still runs.
    QPointer<QWebEnginePage> guard(m_page);
    m_page->runJavaScript(script, [guard, done = std::move(done)](const QVariant &result) {
        if (guard && done)
            done(result);
    });
}

} // namespace corvane

extern "C" Q_DECL_EXPORT corvane::WebViewBackend *corvaneCreateWebViewBackend(
    QWidget *parent, corvane::WebViewBackend::Callbacks callbacks)
{
    // The parent owns the widgets' side only, not the backend itself: the caller must delete what
    // it gets.
    return new corvane::WebEngineBackend(parent, std::move(callbacks));
}
