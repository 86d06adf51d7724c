#pragma once

#include "core/BackHandler.h"
#include "core/RouteReturnListener.h"
#include "model/HomeData.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/common/HomeCursor.h"
#include "toolkit/CarouselController.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QPropertyAnimation;

namespace corvane {
class ScrollList;
} // namespace corvane

namespace corvane::skins {
class ContinueWatchingRow;
class HomeRows;
class SkinTryAgainPanel;
class UpHint;
} // namespace corvane::skins

namespace corvane::cadrix {

class NavigationWidget;
class SlideWidget;
using skins::UpHint;

// The family's home: the bar, the carousel of the start page's slides, the
// continue-watching row and the content rows (the channels first, then one
// poster row per genre), driven by a cursor of row and column. It loads
// "/first/" once; a failed load shows the try-again panel.
class Home : public QWidget, public BackHandler, public RouteReturnListener
{
    Q_OBJECT

public:
    explicit Home(const QColor &color, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);
    ~Home() override;

    const QColor &color() const { return m_color; }
    const CadrixValues &values() const { return m_values; }
    const skins::HomeCursor &cursor() const { return m_cursor; }
    bool isDataVisible() const { return m_dataVisible; }
    bool isTryAgainVisible() const { return m_tryAgainVisible; }
    const HomeData &data() const { return m_data; }
    int currentSlide() const { return m_currentSlide; }

    NavigationWidget *navigationBar() const { return m_bar; }
    SlideWidget *slideWidget() const { return m_slides; }
    skins::SkinTryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    skins::ContinueWatchingRow *continueWatchingRow() const { return m_continueWatching; }
    ScrollList *rowsList() const { return m_rowsList; }
    QWidget *rowsPanel() const { return m_rowsPanel; }
    // The content row widgets, in order (a channels row first when there are
    // channels); a row is made only near the view, null while it is not.
    QList<QWidget *> rowWidgets() const;
    ScrollList *rowList(int row) const;
    const skins::HomeRows &contentRows() const { return *m_contentRows; }
    UpHint *upHint() const { return m_hint; }

    bool handleBack() override;
    void didPopNext() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void getList();
    void showData(HomeData data);
    void showTryAgain();
    void redraw();
    void runEnter();
    void readContinueWatching();
    void resumeWatching(int index);
    void openSlide();
    void tapTryAgain();
    void tryAgain();
    void scrollToIndexXY(int x, int y);
    void scrollList(int x, int y);
    void layoutPanels(bool animate);
    bool isTopRoute() const;
    void push(QWidget *screen);
    void replaceBy(QWidget *screen);
    int rowsPanelHeight() const;

    const CadrixValues &m_values;
    QColor m_color;
    skins::HomeCursor m_cursor;
    HomeData m_data;
    int m_currentSlide = 0;
    bool m_dataVisible = false;
    bool m_tryAgainVisible = false;
    quint64 m_loadGeneration = 0;
    CarouselController m_carouselController;

    UpHint *m_hint;
    SlideWidget *m_slides;
    skins::SkinTryAgainPanel *m_tryAgain;
    QWidget *m_rowsPanel;
    skins::ContinueWatchingRow *m_continueWatching;
    ScrollList *m_rowsList;
    skins::HomeRows *m_contentRows;
    NavigationWidget *m_bar;
    QPropertyAnimation *m_panelAnimation;
    int m_panelHeight = -1;
};

} // namespace corvane::cadrix
