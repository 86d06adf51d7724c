#include "toolkit/WebView.h"

#include "toolkit/WebViewBackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDebug>

// Qt's application-wide share context (exported by QtGui). Qt makes it at
// start only when Qt::AA_ShareOpenGLContexts is set, which loads the OpenGL
// drivers before the first window paints; the browser engine needs it only
// once it is loaded, so it is made here instead.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace corvane {

namespace {

QOpenGLContext *ownShareContext = nullptr;

void deleteShareContext()
{
    // A post-routine: before the platform integration that made it goes.
    qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}

// The engine finds its contexts through the global share context and stops
// the process when there is none. Every context Qt makes for the window that
// holds a web view (its backing store's, the view's own) shares with it, so it
// must exist before the first web view, not before the first window.
void ensureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    ownShareContext = new QOpenGLContext;
    ownShareContext->setFormat(QSurfaceFormat::defaultFormat());
    // As Qt does at start: a failed create leaves the engine to draw in software.
    if (!ownShareContext->create())
        qInfo("No OpenGL context for the web view; its engine draws in software");
    qt_gl_set_global_share_context(ownShareContext);
    qAddPostRoutine(deleteShareContext);
}

// The engine's module is loaded once, on first use, and stays loaded: the
// engine cannot be shut down and started again within one process.
CreateWebViewBackend loadBackend()
{
    static const CreateWebViewBackend create = []() -> CreateWebViewBackend {
        // Before the module loads: its libraries look for the context as they load.
        ensureShareContext();
        // Where the build put it, else beside the program.
        const QString built = QStringLiteral(CORVANE_WEBENGINE_MODULE);
        const QStringList candidates { built,
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName() };
        QString reason;
        for (const QString &path : candidates) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary library(path);
            if (!library.load()) {
                reason = library.errorString();
                continue;
            }
            if (auto entry
                = reinterpret_cast<CreateWebViewBackend>(library.resolve(createWebViewBackendSymbol)))
                return entry;
            reason = library.errorString();
        }
        qWarning().noquote() << "The web view's engine could not be loaded:"
                             << (reason.isEmpty() ? QStringLiteral("module not found") : reason);
        return nullptr;
    }();
    return create;
}

} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (CreateWebViewBackend create = loadBackend()) {
        WebViewBackend::Callbacks callbacks;
        callbacks.pageStarted = [this](const QUrl &url) { emit pageStarted(url); };
        callbacks.pageFinished = [this](bool ok) { emit pageFinished(ok); };
        callbacks.progress = [this](int percent) { emit progress(percent); };
        callbacks.allowNavigation
            = [this](const QUrl &url, bool isMainFrame) { return allowNavigation(url, isMainFrame); };
        m_backend.reset(create(this, std::move(callbacks)));
        layout->addWidget(m_backend->widget());
    } else {
        auto *message = new QLabel(tr("Web pages cannot be shown here."), this);
        message->setAlignment(Qt::AlignCenter);
        layout->addWidget(message);
    }
}

WebView::~WebView()
{
    // The engine's objects go before this widget's children are deleted.
    m_backend.reset();
}

void WebView::setUserAgent(const QString &userAgent)
{
    if (m_backend)
        m_backend->setUserAgent(userAgent);
}

QString WebView::userAgent() const
{
    return m_backend ? m_backend->userAgent() : QString();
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
    if (m_backend)
        m_backend->load(url);
}

void WebView::setHtml(const QString &html, const QUrl &baseUrl)
{
    if (m_backend)
        m_backend->setHtml(html, baseUrl);
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

QString WebView::title() const
{
    return m_backend ? m_backend->title() : QString();
}

QWidget *WebView::view() const
{
    return m_backend ? m_backend->widget() : nullptr;
}

void WebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (m_backend)
        m_backend->runJavaScript(script, std::move(done));
}

} // namespace corvane
