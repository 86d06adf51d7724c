#pragma once

#include "model/Genre.h"
#include "model/Poster.h"
#include "toolkit/ScrollListController.h"
#include "widget/ClassicScreen.h"

#include <memory>
#include <vector>

namespace corvane {
class ClockTransition;
class ScrollList;
class TryAgainPanel;
} // namespace corvane

namespace corvane::classic {

class Backdrop;
class GenresDialog;
class GridFilterBar;
class MovieShortDetailMiniWidget;
class MovieWidget;
class NavigationWidget;
class UpArrow;

// The classic catalogue grid, eight posters to a line, filtered by genre and
// sorted by one of six orders, loaded page by page as the cursor moves down.
// `Movies` and `Series` are this screen over movies and over series.
class CatalogueGrid : public ClassicScreen
{
    Q_OBJECT

public:
    static constexpr int perLine = 8;
    static const QStringList sortKeys;

    bool isError() const { return m_error; }
    bool isDataShown() const { return m_dataShown; }
    const QList<Poster> &posters() const { return m_posters; }
    const QList<Genre> &genres() const { return m_genres; }
    int lineCount() const { return cursor().rowCount(); }
    int focusedPoster() const { return m_focusedPoster; }
    int selectedOrder() const { return m_selectedOrder; }
    int selectedGenre() const { return m_selectedGenre; }
    bool isPanelVisible() const { return m_panelVisible; }
    bool isLoadingMore() const { return m_loadingMore; }
    // Null while the card's line is not made yet (far from the view).
    MovieWidget *card(int line, int position) const;
    GridFilterBar *filterBar() const { return m_filterBar; }
    GenresDialog *genrePanel() const { return m_panel; }
    TryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    NavigationWidget *menuBar() const { return m_menu; }
    // The focused poster's summary, or null while none shows.
    MovieShortDetailMiniWidget *summary() const { return m_summary; }
    UpArrow *upArrow() const { return m_upArrow; }

    void redraw() override;

protected:
    struct Kind
    {
        int pageIndex; // the menu bar's page: 2 movies, 3 series
        QStringList sortLabels;
        QString tryAgainMessage;
        QString tryAgainLabel;
        bool series;
    };

    CatalogueGrid(const Kind &kind, const QColor &accent, QWidget *parent);

    void start() override;
    void handleRemoteKey(int code) override;
    void resizeEvent(QResizeEvent *event) override;
    // The series grid reads the sign-in flag for its profile position.
    virtual void openProfile();

private:
    void loadGenres();
    void loadFirstPage();
    void loadMore();
    void rebuildLines();
    // Matches the lines to the posters: new lines are made near the view,
    // lines already made keep their cards.
    void syncLines();
    QWidget *makeLine(int line);
    // Adds the cards a made line lacks; `list` is the line's list while it is being made.
    void fillLine(int line, ScrollList *list = nullptr);
    void dropSummary();
    void rebuildGenrePanel();
    void scrollToCell();
    void focusCell();
    void keyUp();
    void keyDown();
    void select();
    void openPoster(const Poster &poster);
    void showGenresDialog();
    void selectedGenreChosen();
    void layoutParts();

    Kind m_kind;
    quint64 m_generation = 0;
    bool m_loadingMore = false;
    bool m_error = false;
    bool m_dataShown = false;
    bool m_panelVisible = false;
    int m_page = 0;
    int m_selectedOrder = 1;
    int m_focusedPoster = 0;
    int m_focusedLine = 0;
    int m_selectedGenre = 0;
    QList<Genre> m_genres;
    QList<Poster> m_posters;
    std::vector<std::unique_ptr<ScrollListController>> m_lineControllers;
    ScrollListController m_linesController;
    ScrollListController m_panelController;

    Backdrop *m_backdrop;
    QWidget *m_sweep;
    QWidget *m_floor;
    NavigationWidget *m_menu;
    TryAgainPanel *m_tryAgain;
    MovieShortDetailMiniWidget *m_summary = nullptr;
    int m_summaryFor = -1;
    UpArrow *m_upArrow;
    ClockTransition *m_onLines;
    QWidget *m_lower;
    GridFilterBar *m_filterBar;
    ScrollList *m_lines;
    QList<QList<MovieWidget *>> m_cards; // empty for a line not made yet
    GenresDialog *m_panel = nullptr;
};

} // namespace corvane::classic
