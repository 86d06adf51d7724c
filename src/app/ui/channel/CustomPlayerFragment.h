#pragma once

#include "model/Source.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QLabel;

namespace corvane {

class WebView;

// Plays a source the native player does not take: the web player's "/play"
// page, given the first source's address, quality and size, in an embedded
// web view that fills the screen. No controls and no keys of its own; it ends
// when its route is removed.
class CustomPlayerFragment : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *userAgent = "ExoPlayerDemo/6.9.0 (Linux;Android 10) ExoPlayerLib/2.11.4";

    struct Options
    {
        // The web player's origin; the build's address unless a test gives its own.
        QString webPlayerUrl;
        // Pages under this prefix (the video-sharing site) are never opened.
        QString refusedPrefix;
    };

    explicit CustomPlayerFragment(QList<Source> sources, QWidget *parent = nullptr);
    CustomPlayerFragment(QList<Source> sources, Options options, QWidget *parent = nullptr);
    ~CustomPlayerFragment() override;

    static Options defaultOptions();
    // The page that plays `source`: none when the source lacks its url, quality
    // or size, or the web player's address is not an http(s) one.
    static std::optional<QUrl> playPageUrl(const QString &webPlayerUrl, const Source &source);
    // Whether the web view may go to `url`: only web pages, and none under the refused prefix.
    static bool allowsNavigation(const QUrl &url, const QString &refusedPrefix);

    const QList<Source> &sources() const { return m_sources; }
    // Null when there was nothing to play.
    WebView *webView() const { return m_webView; }
    // The address loaded, or an empty one.
    const QUrl &pageUrl() const { return m_pageUrl; }

private:
    QList<Source> m_sources;
    Options m_options;
    QUrl m_pageUrl;
    WebView *m_webView = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace corvane
