#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "skins/cadrix/CadrixValues.h"
#include "toolkit/ScrollListController.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace corvane {
class ScrollList;
class StarRatingBar;
} // namespace corvane

namespace corvane::cadrix {

// The family's series detail: a header with the picture, the texts, Play
// and Watch Trailer, then the seasons, the selected season's episodes, the
// cast and related titles, as five rows under one cursor (row 0 the header).
class Serie : public QWidget
{
    Q_OBJECT

public:
    Serie(const QColor &color, const Poster &poster, const CadrixValues &values = cadrix(),
        QWidget *parent = nullptr);
    ~Serie() override;

    const Poster &poster() const { return m_poster; }
    const QColor &color() const { return m_color; }
    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    int selectedSeason() const { return m_selectedSeason; }
    std::optional<int> selectedEpisode() const { return m_selectedEpisode; }
    const QList<Season> &seasons() const { return m_seasons; }
    const QList<Actor> &cast() const { return m_cast; }
    const QList<Poster> &related() const { return m_related; }
    bool isSeasonsLoading() const { return m_seasonsLoading; }
    bool isCastLoading() const { return m_castLoading; }
    bool isRelatedLoading() const { return m_relatedLoading; }
    bool isPlayBusy() const { return m_playBusy; }

    // "2019 • PG • 45m  • Drama": absent values are left out, not written "null".
    QString metaLine() const;
    QString playLabel() const; // empty while there is no Play button
    QPushButton *playButton() const { return m_play; }
    QPushButton *trailerButton() const { return m_trailer; }
    StarRatingBar *stars() const { return m_stars; }
    QLabel *seasonsText() const { return m_seasonsText; }
    QLabel *episodesText() const { return m_episodesText; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void getSeasons();
    void getCast();
    void getRelated();
    void redraw();
    void rebuildSeasons();
    void rebuildEpisodes();
    void rebuildCast();
    void rebuildRelated();
    void handleOk();
    void goToPlayer();
    void goToPlayerEpisode();
    void playSource(const QList<Source> &sources);
    void goToTrailer();
    void selectSeason(int index);
    void goToActorDetail();
    void goToSerieDetail();
    void scrollRow(int row, int index);
    int rowLength(int row) const;
    void edge();

    const CadrixValues &m_values;
    QColor m_color;
    Poster m_poster;
    QString m_genreLine;
    QString m_genreIds;
    int m_posX = 0;
    int m_posY = 0;
    int m_selectedSeason = 0;
    std::optional<int> m_selectedEpisode;
    bool m_seasonsLoading = true;
    bool m_castLoading = true;
    bool m_relatedLoading = true;
    bool m_playBusy = false;
    QList<Actor> m_cast;
    QList<Poster> m_related;
    QList<Season> m_seasons;

    ScrollList *m_page;
    QWidget *m_header;
    QPushButton *m_play;
    QPushButton *m_trailer;
    StarRatingBar *m_stars;
    QWidget *m_seasonsItem;
    QLabel *m_seasonsText;
    ScrollList *m_seasonsList;
    QWidget *m_seasonsLoadingWidget;
    QWidget *m_episodesItem;
    QLabel *m_episodesText;
    ScrollList *m_episodesList;
    QWidget *m_castItem;
    QLabel *m_castTitle;
    QWidget *m_castLoadingWidget;
    ScrollList *m_castList;
    QWidget *m_relatedItem;
    QWidget *m_relatedWidget = nullptr;
    ScrollListController m_relatedController;
    QWidget *m_topBar;
};

} // namespace corvane::cadrix
