#pragma once

#include "model/Channel.h"
#include "model/Genre.h"
#include "model/HomeData.h"
#include "model/Poster.h"
#include "model/Slide.h"
#include "toolkit/CarouselController.h"
#include "toolkit/ScrollListController.h"
#include "widget/ClassicScreen.h"

#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {
class ClockTransition;
class ScrollList;
class TryAgainPanel;
} // namespace corvane

namespace corvane::classic {

class Backdrop;
class GradientOverlay;
class NavigationWidget;
class SlideWidget;
class UpArrow;

// The start page of the classic set: the focused item's backdrop, the menu
// bar, the featured slides, the "TV channels" row and one poster row per
// genre, all from one request. Back leads to the launcher.
class Home : public ClassicScreen
{
    Q_OBJECT

public:
    explicit Home(const QColor &accent, QWidget *parent = nullptr);

    bool isError() const { return m_error; }
    bool isDataShown() const { return m_dataShown; }
    bool hasChannelRow() const { return !m_channels.isEmpty(); }
    int rowCount() const { return cursor().rowCount(); }
    const QList<Slide> &slides() const { return m_slides; }
    int slideIndex() const { return m_slideIndex; }
    const std::optional<Poster> &focusedPoster() const { return m_focusedPoster; }
    const std::optional<Channel> &focusedChannel() const { return m_focusedChannel; }
    // The backdrop's address as drawn; empty for black.
    QString backdropAddress() const;
    NavigationWidget *menuBar() const { return m_menu; }
    SlideWidget *slideWidget() const { return m_slideWidget; }
    // Null while the row is not made yet (far from the view).
    QWidget *row(int index) const;
    TryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    UpArrow *upArrow() const { return m_upArrow; }

    void redraw() override;

protected:
    void start() override { load(); }
    void handleRemoteKey(int code) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        bool channels = false;
        Genre genre;
    };

    void load();
    void applyAnswer(HomeData data);
    void rebuildRows();
    // A row's height before it is made.
    int rowHeight(int index);
    void scrollToCursor();
    void moveVertically(int delta);
    void updateFocusedItem();
    void select();
    void layoutParts();

    quint64 m_generation = 0;
    bool m_error = false;
    bool m_dataShown = false;
    int m_slideIndex = 0;
    QList<Row> m_rows;
    int m_posterRowHeight = 0;
    int m_posterRowHeightFor = -1; // the window height it was measured for
    QList<Slide> m_slides;
    QList<Channel> m_channels;
    std::vector<std::unique_ptr<ScrollListController>> m_rowControllers;
    CarouselController m_carouselController;
    ScrollListController m_rowsController;
    std::optional<Poster> m_focusedPoster;
    std::optional<Channel> m_focusedChannel;
    std::optional<QPoint> m_focusedPlace; // x the column, y the row of the focused item

    Backdrop *m_backdrop;
    GradientOverlay *m_sweep;
    GradientOverlay *m_floor;
    UpArrow *m_upArrow;
    ClockTransition *m_onRows;
    SlideWidget *m_slideWidget = nullptr;
    TryAgainPanel *m_tryAgain;
    ScrollList *m_rowList;
    NavigationWidget *m_menu;
};

} // namespace corvane::classic
