#pragma once

#include "core/BackHandler.h"
#include "model/Genre.h"
#include "model/Poster.h"
#include "skins/common/GridCursor.h"
#include "skins/common/SkinValues.h"
#include "toolkit/ScrollListController.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace corvane {
class ClockAnimation;
class ScrollList;
} // namespace corvane

namespace corvane::classic {
class GenresDialog;
}

namespace corvane::skins {
class PosterCard;
class SkinTryAgainPanel;
class UpHint;
} // namespace corvane::skins

namespace corvane::varnel {

class NavigationWidget;

// The movies or series page of a Varnel-family skin: posters twelve to a
// line, filtered by a genre (the genre panel) and one of six sort orders,
// fetched page by page as the cursor goes down the lines.
class GridPage : public QWidget, public BackHandler
{
    Q_OBJECT
public:
    enum class Kind { Movies, Series };
    static const QStringList &sortKeys();

    GridPage(const skins::SkinValues &values, Kind kind, const QColor &color, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    const skins::GridCursor &cursor() const { return m_cursor; }
    const QList<Poster> &posters() const { return m_posters; }
    const QList<Genre> &genres() const { return m_genres; }
    int genreIndex() const { return m_genreIndex; }
    int sortOrder() const { return m_sortOrder; }
    int page() const { return m_page; }
    bool isDataShown() const { return m_dataShown; }
    skins::PosterCard *card(int poster) const;
    NavigationWidget *navigation() const { return m_navigation; }
    skins::SkinTryAgainPanel *tryAgainPanel() const { return m_tryAgain; }
    classic::GenresDialog *genresPanel() const { return m_genresPanel; }
    QWidget *genreBox() const { return m_genreBox; }
    // The chosen genre's name as its box draws it.
    QString genreBoxText() const;
    // The filter bar and the lines, anchored to the bottom; it grows while the cursor is on a line.
    QWidget *gridPanel() const { return m_panel; }
    skins::UpHint *upHint() const { return m_hint; }

    bool handleBack() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void getGenres();
    void getList();
    void loadMore();
    void request(int page, std::function<void(std::optional<QList<Poster>>)> done);
    void rebuildLines();
    QWidget *makeLine(int line);
    void fillLine(int line);
    void redraw();
    void layoutPage(bool animatePanel);
    void placePanel(int height);
    void log(const QString &line) const;
    void scrollToIndexXY(int column, int line);
    void enter();
    void showGenresDialog();
    void selectedGenre();
    void closeGenreDialog();
    void rebuildGenresPanel();
    void openPoster(const Poster &poster);
    void replaceWith(
        const std::function<QWidget *(const QColor &)> &page, const QColor &color, bool withTransition);

    const skins::SkinValues &m_values;
    Kind m_kind;
    QColor m_color;
    skins::GridCursor m_cursor;
    QList<Genre> m_genres;
    QList<Poster> m_posters;
    int m_page = 0;
    int m_sortOrder = 1;
    int m_genreIndex = 0;
    bool m_dataShown = false;
    quint64 m_listGeneration = 0;
    bool m_loadingMore = false;
    int m_lastFocusedPoster = 0;
    int m_panelTarget = -1;

    NavigationWidget *m_navigation;
    skins::SkinTryAgainPanel *m_tryAgain;
    skins::UpHint *m_hint;
    QWidget *m_panel;
    QWidget *m_genreBox;
    ScrollList *m_lines;
    ClockAnimation *m_panelAnimation;
    QList<QList<skins::PosterCard *>> m_cards;
    QList<ScrollList *> m_lineLists; // null for a line not made
    QList<double> m_lineOffsets; // each line's sideways position, kept while it is not made
    ScrollListController m_genresController;
    classic::GenresDialog *m_genresPanel = nullptr;
};

// The Varnel movies page.
class Movies : public GridPage
{
    Q_OBJECT
public:
    explicit Movies(const QColor &color, QWidget *parent = nullptr);
};

// The Varnel series page.
class Series : public GridPage
{
    Q_OBJECT
public:
    explicit Series(const QColor &color, QWidget *parent = nullptr);
};

} // namespace corvane::varnel
