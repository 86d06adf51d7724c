#pragma once

#include "skins/common/SlidePage.h"

class QLabel;

namespace corvane {
class ServerLabel;
}

namespace corvane::skins {
class WatchButton;
}

namespace corvane::olvani {

// An Olvani carousel page: the picture under a shade, and at its bottom the
// title, a line of year, rating and duration, on wide windows the genres,
// "Watch Now" and an idle "+".
class SlideItemWidget : public skins::SlidePage
{
    Q_OBJECT
public:
    SlideItemWidget(const skins::SkinValues &values, const Slide &slide, QWidget *parent = nullptr);

    // Year, rating (8.0, 7.5) and duration, each followed by its separator;
    // absent parts are left out. Empty without a poster.
    static QString metaLine(const Slide &slide);
    skins::WatchButton *watchButton() const { return m_watch; }
    bool isWideLayout() const { return m_wide; }

protected:
    void layoutContent(const QRect &box) override;

private:
    class Shade;
    Shade *m_shade;
    ServerLabel *m_title;
    ServerLabel *m_meta;
    ServerLabel *m_genres;
    skins::WatchButton *m_watch;
    QWidget *m_plus;
    bool m_wide = true;
};

} // namespace corvane::olvani
