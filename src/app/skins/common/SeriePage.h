#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "skins/common/SerieCursor.h"
#include "skins/common/SkinValues.h"
#include "toolkit/ScrollListController.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace corvane {
class ScrollList;
}

namespace corvane::classic {
class CastStrip;
class EpisodeCard;
class MoviesWidget;
class SeasonChip;
} // namespace corvane::classic

namespace corvane::skins {

class SerieHeader;

// A skin's series detail, written once and configured by the skin's values:
// under a title-less bar with a back arrow, five rows under one cursor: the
// header (Play, "Watch Trailer"), the seasons, the selected season's
// episodes, the cast ("Full Cast & Crew") and "Related Series". The seasons,
// the cast and the related titles load once, side by side. An episode plays
// by the skin's play rule; one start at a time, until the player closes.
class SeriePage : public QWidget
{
    Q_OBJECT

public:
    SeriePage(const SkinValues &values, const QColor &color, const Poster &poster, QWidget *parent = nullptr);
    ~SeriePage() override;

    const Poster &poster() const { return m_poster; }
    const QColor &color() const { return m_color; }
    const SerieCursor &cursor() const { return m_cursor; }
    int posY() const { return m_cursor.posY; }
    int posX() const { return m_cursor.posX; }
    int selectedSeason() const { return m_selectedSeason; }
    std::optional<int> selectedEpisode() const { return m_selectedEpisode; }
    const QList<Season> &seasons() const { return m_seasons; }
    const QList<Actor> &cast() const { return m_cast; }
    const QList<Poster> &related() const { return m_related; }
    bool isSeasonsLoading() const { return m_seasonsLoading; }
    bool isCastLoading() const { return m_castLoading; }
    bool isRelatedLoading() const { return m_relatedLoading; }
    bool isPlayBusy() const { return m_playBusy; }
    // The play button names the first season and its first episode; empty
    // while there is no play button (no seasons, or a first season without
    // episodes).
    QString playLabel() const;

    SerieHeader *header() const { return m_header; }
    classic::SeasonChip *seasonChip(int index) const { return m_chips.value(index); }
    classic::EpisodeCard *episodeCard(int index) const { return m_cards.value(index); }
    classic::CastStrip *castStrip() const { return m_castStrip; }
    classic::MoviesWidget *relatedRow() const { return m_relatedRow; }
    // "No Seasons Available" / "No Episodes Available" while shown, else null.
    QLabel *seasonsText() const { return m_seasonsText; }
    QLabel *episodesText() const { return m_episodesText; }
    bool isSeasonsPlaceholderShown() const { return m_seasonsPlaceholder != nullptr; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void getSeasons();
    void getCastList();
    void getRelatedList();
    void rebuildSeasons();
    void rebuildEpisodes();
    void rebuildRelated();
    void redraw();
    void scrollStrip(int row, int index);
    QList<Episode> episodesOfSelected() const;

    void handleOk();
    void goToPlayer();
    void goToPlayerEpisode();
    void playSource(const QList<Source> &sources);
    void goToTrailer();
    void addMyList();
    void selectSeason(int index);
    // The episodes row shows season `index`; the selected episode stays.
    void showSeason(int index);
    void goToActorDetail();
    void goToSerieDetail(int index);
    void push(QWidget *screen);

    const SkinValues &m_values;
    QColor m_color;
    Poster m_poster;
    QString m_genreIds;
    SerieCursor m_cursor;
    int m_selectedSeason = 0;
    std::optional<int> m_selectedEpisode;
    QList<Season> m_seasons;
    QList<Actor> m_cast;
    QList<Poster> m_related;
    bool m_seasonsLoading = true;
    bool m_castLoading = true;
    bool m_relatedLoading = true;
    bool m_playBusy = false;
    // Each load's answers count only for its latest request.
    quint64 m_seasonsGeneration = 0;
    quint64 m_castGeneration = 0;
    quint64 m_relatedGeneration = 0;

    // Before the rows: the rows attach their lists to them as they are made.
    ScrollListController m_seasonsController;
    ScrollListController m_episodesController;
    ScrollListController m_castController;
    ScrollListController m_relatedController;

    QWidget *m_topBar;
    ScrollList *m_page;
    SerieHeader *m_header;
    QWidget *m_seasonsSlot;
    QWidget *m_seasonsPlaceholder = nullptr;
    QLabel *m_seasonsText = nullptr;
    QList<classic::SeasonChip *> m_chips;
    QWidget *m_episodesSlot;
    QLabel *m_episodesText = nullptr;
    QList<classic::EpisodeCard *> m_cards;
    classic::CastStrip *m_castStrip;
    QWidget *m_relatedSlot;
    classic::MoviesWidget *m_relatedRow = nullptr;
};

} // namespace corvane::skins
