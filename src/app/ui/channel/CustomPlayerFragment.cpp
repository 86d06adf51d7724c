/*
 * Works out the web page for the first source at construction and loads it in an embedded view, or
 * puts up a message instead. playPageUrl builds and checks the address; an empty result ends the
 * constructor before a view is made. After that allowsNavigation judges the addresses the view
 * asks about, against the refused prefix from the options.
 */
#include "CustomPlayerFragment.h"

#include "corvane/BuildSettings.h"
#include "toolkit/WebView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

namespace {

QString queryValue(const QString &value)
{
    // Encodes the reserved characters too, so a "&" or "=" inside a value cannot split the query:
    // "a&b" becomes "a%26b". The result is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

bool isWebScheme(const QUrl &url)
{
    // QUrl keeps the scheme in lower case, so an exact comparison is enough.
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

CustomPlayerFragment::CustomPlayerFragment(QList<Source> sources, QWidget *parent)
    : CustomPlayerFragment(std::move(sources), defaultOptions(), parent)
{ }

CustomPlayerFragment::CustomPlayerFragment(QList<Source> sources, Options options, QWidget *parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
    , m_options(std::move(options))
{
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Only the first source plays; the channel screen puts the one to play first.
    const std::optional<QUrl> page
        = m_sources.isEmpty() ? std::nullopt : playPageUrl(m_options.webPlayerUrl, m_sources.first());
    if (!page) {
        m_message = new QLabel(QStringLiteral("This source cannot be played."), this);
        m_message->setObjectName(QStringLiteral("unplayableMessage"));
        m_message->setAlignment(Qt::AlignCenter);
        QFont font = m_message->font();
        font.setPixelSize(18);
        m_message->setFont(font);
        layout->addWidget(m_message);
        return;
    }

    m_pageUrl = *page;
    m_webView = new WebView(this);
    m_webView->setUserAgent(QString::fromLatin1(userAgent));
    // Captured by value, so the policy does not depend on this widget's members.
    const QString refused = m_options.refusedPrefix;
    m_webView->setNavigationPolicy(
        [refused](const QUrl &url, bool) { return allowsNavigation(url, refused); });
    layout->addWidget(m_webView);
    m_webView->load(m_pageUrl);
}

CustomPlayerFragment::~CustomPlayerFragment() = default;

CustomPlayerFragment::Options CustomPlayerFragment::defaultOptions()
{
    return Options { QString::fromUtf8(build::webPlayerUrl), QString::fromUtf8(build::videoSharingUrl) };
}

std::optional<QUrl> CustomPlayerFragment::playPageUrl(const QString &webPlayerUrl, const Source &source)
{
    if (!source.url || !source.quality || !source.size)
        return std::nullopt;
    QString base = webPlayerUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString address = base + QStringLiteral("/play?file=") + queryValue(*source.url)
        + QStringLiteral("&keyid=") + queryValue(*source.quality) + QStringLiteral("&key=")
        + queryValue(*source.size);
    // Strict, so that the encoded values reach the page exactly as written.
    const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
    // The host is tested separately because an address can have a web scheme and still name no
    // host.
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool CustomPlayerFragment::allowsNavigation(const QUrl &url, const QString &refusedPrefix)
{
    // Pages may lead anywhere; only web pages open here, never local files or other schemes.
    if (!isWebScheme(url))
        return false;
    const QString address = url.toString(QUrl::FullyEncoded);
    // The empty prefix needs its own test: every string starts with an empty one, so without it
    // all pages would be refused.
    return refusedPrefix.isEmpty() || !address.startsWith(refusedPrefix, Qt::CaseInsensitive);
}

} // namespace corvane
