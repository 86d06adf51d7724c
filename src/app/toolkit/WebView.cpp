#include "toolkit/WebView.h"

#include "toolkit/WebViewBackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>
#include <QtDebug>

namespace corvane {

namespace {

// The engine's module is loaded once, on first use, and stays loaded: the
// engine cannot be shut down and started again within one process.
CreateWebViewBackend loadBackend()
{
    static const CreateWebViewBackend create = []() -> CreateWebViewBackend {
        // Loaded into an application made without shared contexts, the engine
        // stops the whole process; the program's main sets the attribute.
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
            qWarning(
                "The web view's engine needs Qt::AA_ShareOpenGLContexts set before the application starts");
            return nullptr;
        }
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
