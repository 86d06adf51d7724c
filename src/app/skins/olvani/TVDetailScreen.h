#pragma once

#include "model/Channel.h"
#include "skins/common/SkinValues.h"

#include <QWidget>

class QLabel;

namespace corvane {
class ScrollList;
}

namespace corvane::skins {
class CoverDetail;
}

namespace corvane::olvani {

// The Olvani detail page of a live channel, in a wide arrangement above 800
// pixels and a narrow one otherwise: the picture, title, meta line,
// description, categories and a play button; no app bar. Its pointer
// targets stay pointer-only, but Return, Enter and the remote's Select play,
// so that a channel opened by keys can be watched by keys.
class TVDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TVDetailScreen(const Channel &channel, QWidget *parent = nullptr);
    TVDetailScreen(const skins::SkinValues &values, const Channel &channel, QWidget *parent = nullptr);

    const Channel &channel() const { return m_channel; }
    // " " + duration + "  •  " + description + " •  " + rating.
    static QString metaLine(const Channel &channel);
    bool isDesktop() const;
    skins::CoverDetail *wideDetail() const { return m_wide; }
    QWidget *narrowDetail() const { return m_narrow; }

    void playChannel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildNarrow();
    QWidget *tabBar(int viewHeight);

    const skins::SkinValues &m_values;
    Channel m_channel;
    ScrollList *m_page;
    skins::CoverDetail *m_wide;
    QWidget *m_wideTabs;
    QWidget *m_narrow;
    bool m_wideShown = true;
    bool m_focusedOnce = false;
};

} // namespace corvane::olvani
