#pragma once

#include "core/BackHandler.h"
#include "core/RouteReturnListener.h"
#include "model/Channel.h"
#include "model/ContinueWatchingEntry.h"
#include "model/Genre.h"
#include "model/HomeData.h"
#include "model/Slide.h"
#include "skins/common/HomeCursor.h"
#include "skins/common/SkinValues.h"
#include "toolkit/CarouselController.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace corvane {
class ScrollList;
}

namespace corvane::classic {
class ChannelsWidget;
}

namespace corvane::skins {
class ContinueWatchingRow;
class HomeRows;
class PosterRow;
class SkinTryAgainPanel;
class UpHint;
} // namespace corvane::skins

namespace corvane::varnel {

class NavigationWidget;
class SlideWidget;

// The home of a Varnel-family skin: the navigation bar, the slide carousel,
// the continue-watching row and rows of titles by genre (a row of live
// channels first when the service has channels), driven by the focus cursor.
// Back replaces it with the launcher.
class Home : public QWidget, public BackHandler, public RouteReturnListener
{
    Q_OBJECT
public:
    // The Varnel home.
    explicit Home(const QColor &color, QWidget *parent = nullptr);
    // The same home with another skin's values.
    Home(const skins::SkinValues &values, const QColor &color, QWidget *parent = nullptr);
    ~Home() override;

    const skins::SkinValues &values() const { return m_values; }
    QColor color() const { return m_color; }
    const skins::HomeCursor &cursor() const { return m_cursor; }
    int currentSlide() const { return m_currentSlide; }
    bool isTryAgainShown() const { return m_cursor.tryAgainShown; }
    bool isDataShown() const { return m_dataShown; }
    const QList<Slide> &slides() const { return m_slides; }
    const QList<Channel> &channels() const { return m_channels; }
    // One entry per content row; no genre for the channel row.
    const QList<std::optional<Genre>> &rows() const { return m_rows; }
    const QList<ContinueWatchingEntry> &continueWatching() const { return m_continueWatching; }

    NavigationWidget *navigation() const { return m_navigation; }
    SlideWidget *slideWidget() const { return m_slideWidget; }
    skins::SkinTryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    skins::ContinueWatchingRow *continueRow() const { return m_continueRow; }
    // A content row while it is made: rows are made near the view only.
    skins::PosterRow *posterRow(int row) const;
    classic::ChannelsWidget *channelRow() const;
    const skins::HomeRows &contentRows() const { return *m_contentRows; }
    QWidget *rowsPanel() const { return m_rowsPanel; }
    ScrollList *rowsList() const { return m_rowsList; }
    skins::UpHint *upHint() const;

    bool handleBack() override;
    void didPopNext() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void getList();
    void applyHomeData(Decoded<HomeData> data);
    void showData();
    void showTryAgain();
    void tryAgain();
    void tapTryAgain();
    void getContinueWatching();
    void buildContent();
    void clearContent();
    void redraw();
    void layoutPage(bool animate);
    int rowsPanelHeight() const;

    void enter();
    void goToSearch();
    void openSlide();
    void goToMovies();
    void goToSeries();
    void goToMovieDetail();
    void goToChannelDetail();
    void goContinuewatching();
    void resumeWatching(int index);
    void scrollList(int x, int y);
    void scrollToIndexXY(int x, int y);

    const skins::SkinValues &m_values;
    QColor m_color;
    skins::HomeCursor m_cursor;
    int m_currentSlide = 0;
    bool m_dataShown = false;
    QList<std::optional<Genre>> m_rows;
    QList<Slide> m_slides;
    QList<Channel> m_channels;
    QList<ContinueWatchingEntry> m_continueWatching;
    quint64 m_loadGeneration = 0;

    CarouselController m_carouselController;
    NavigationWidget *m_navigation;
    SlideWidget *m_slideWidget = nullptr;
    skins::SkinTryAgainPanel *m_tryAgain;
    QWidget *m_rowsPanel;
    skins::ContinueWatchingRow *m_continueRow;
    ScrollList *m_rowsList;
    skins::HomeRows *m_contentRows;
    skins::UpHint *m_upHint;
    QVariantAnimation *m_panelAnimation;
};

} // namespace corvane::varnel
