#pragma once

#include "core/BackHandler.h"
#include "core/RouteReturnListener.h"
#include "model/Genre.h"
#include "model/Poster.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/FilterBox.h"
#include "skins/cadrix/GridCursor.h"
#include "skins/cadrix/PagedGrid.h"
#include "toolkit/ScrollListController.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;

namespace corvane {
class ScrollList;
class TryAgainPanel;
} // namespace corvane

namespace corvane::classic {
class GenresDialog;
}

namespace corvane::skins {
class PosterCard;
class UpHint;
} // namespace corvane::skins

namespace corvane::cadrix {

class NavigationWidget;
using skins::UpHint;

// The family's catalogue page, of movies or of series: lines of up to twelve
// posters of one genre in one of six orders, loaded page by page as the
// cursor goes down, with the genre panel and the try-again panel.
class GridPage : public QWidget, public BackHandler, public RouteReturnListener
{
    Q_OBJECT

public:
    // What tells the series page from the movies page.
    struct Kind
    {
        bool series = false;
        int startColumn = 3; // the page's own pill, where the cursor starts
        QString tryAgainMessage;
        QString tryAgainLabel;
        bool hintAlways = false; // the up arrow stays in the page while there are no posters
        bool diagnostics = false; // the console lines of the series page
    };

    static const QStringList &orders();

    const QColor &color() const { return m_color; }
    const GridCursor &cursor() const { return m_cursor; }
    const QList<Poster> &posters() const { return m_grid.items(); }
    const QList<Genre> &genres() const { return m_genres; }
    int selectedOrder() const { return m_selectedOrder; }
    int selectedGenre() const { return m_selectedGenre; }
    int nextPage() const { return m_grid.nextPage(); }
    bool isDataVisible() const { return m_dataVisible; }
    bool isTryAgainVisible() const { return m_tryAgainVisible; }
    bool isLoading() const { return m_grid.isLoadingFirst(); }

    NavigationWidget *navigationBar() const { return m_bar; }
    TryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    classic::GenresDialog *genresDialog() const { return m_genresDialog; }
    QWidget *genreBox() const { return m_genreBox; }
    QString genreBoxText() const;
    ScrollList *linesList() const { return m_lines; }
    int builtLineCount() const { return m_grid.builtLineCount(); }
    skins::PosterCard *card(int row, int column) const;
    UpHint *upHint() const { return m_hint; }

    bool handleBack() override;

protected:
    GridPage(const QColor &color, const CadrixValues &values, const Kind &kind, QWidget *parent);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void getGenres();
    void getList();
    void loadMore();
    void request(int page, QObject *context, std::function<void(std::optional<QList<Poster>>)> done);
    void showData();
    void showTryAgain();
    void clampCursor();
    void redraw();
    void runEnter();
    void openPoster(int index);
    void showGenresDialog();
    void selectGenre(int index);
    void chooseFocusedGenre();
    void closeGenreDialog();
    void scrollTo(int column, int row);
    void scrollPanel();
    void tapPoster(int row, int column);
    void tapGenreBox();
    void tapTryAgain();
    void getLogged();
    void applicationStateChanged(Qt::ApplicationState state);
    void log(const QString &line) const;
    void layoutPanel(bool animate);

    const CadrixValues &m_values;
    Kind m_kind;
    QColor m_color;
    GridCursor m_cursor;
    QList<Genre> m_genres;
    int m_selectedOrder = 1;
    int m_selectedGenre = 0;
    bool m_dataVisible = false;
    bool m_tryAgainVisible = false;
    int m_lastPosterFocus = 0;
    bool m_wasInBackground = false;

    NavigationWidget *m_bar;
    TryAgainPanel *m_tryAgain;
    UpHint *m_hint;
    QWidget *m_panel;
    FilterBox *m_genreBox;
    ScrollList *m_lines;
    ScrollListController m_genresController;
    classic::GenresDialog *m_genresDialog;
    QPropertyAnimation *m_panelAnimation;
    int m_panelHeight = -1;
    PagedGrid<Poster, skins::PosterCard> m_grid; // after the lines it fills
};

} // namespace corvane::cadrix
