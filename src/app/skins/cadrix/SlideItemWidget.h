#pragma once

#include "model/Slide.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/common/SlideGlow.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace corvane {
class NetworkImageView;
class ServerLabel;
} // namespace corvane

namespace corvane::cadrix {

// One page of the home carousel: the slide's picture, 48 in from the sides,
// rounded, under a gradient; by the skin's values it adds nothing, the title
// with three buttons, or a "Watch" chip. One part of it answers a tap by
// opening the slide (`tapTarget()`).
class SlideItemWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tapStepMs = 50;

    SlideItemWidget(const CadrixValues &values, const Slide &slide, QWidget *parent = nullptr);

    const Slide &slide() const { return m_slide; }
    void setGlowing(bool glowing);
    bool isGlowing() const { return m_glowing; }
    // The part whose tap opens the slide.
    QWidget *tapTarget() const { return m_tapTarget; }
    NetworkImageView *image() const { return m_image; }
    // The title as drawn, cut with "…" where the item's design keeps it to one line.
    QString titleText() const;

    // The page whose navigator a tap opens the slide on.
    void setPage(QWidget *page) { m_page = page; }

    // Pushes what the slide leads to above `from`, without transition: its
    // poster's detail (a series with black as its colour), else its channel's.
    static void open(const CadrixValues &values, QWidget *from, const Slide &slide);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A label or an icon sized as a fraction of the window height, wide or narrow.
    struct ScaledLabel
    {
        QLabel *label;
        double wide;
        double narrow;
    };
    struct ScaledIcon
    {
        QLabel *label;
        QString icon;
        double wide;
        double narrow;
    };

    void buildTitleAndButtons();
    void buildWatchChip();
    int windowHeight() const;
    bool isWideWindow() const;
    void applyWindowSize();
    void placeParts();
    void tapped();
    QRect itemRect() const;

    const CadrixValues &m_values;
    Slide m_slide;
    NetworkImageView *m_image;
    QWidget *m_shade;
    QWidget *m_block = nullptr;
    QWidget *m_tapTarget = nullptr;
    ServerLabel *m_title = nullptr;
    QLabel *m_listLabel = nullptr; // "Add to my list" on a wide window, "My List" otherwise
    bool m_elideTitle = false;
    QList<ScaledLabel> m_labels;
    QList<ScaledIcon> m_icons;
    int m_appliedHeight = -1;
    bool m_appliedWide = true;
    // The page's glow at 30 %, fading out into the side margins.
    skins::SlideGlow m_glow;
    bool m_glowing = false;
    QPointer<QWidget> m_page;
};

} // namespace corvane::cadrix
