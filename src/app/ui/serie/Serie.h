#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "ui/movie/DetailPage.h"

#include <optional>

class QLabel;

namespace corvane {
class ScrollList;
}

namespace corvane::classic {

class CastStrip;
class DetailButton;
class DetailButtonRow;
class EpisodeCard;
class MoviesWidget;
class SeasonChip;

// The classic detail of one series: the header with the play button (the
// first season's first episode) and "Watch Trailer", the season chips, the
// selected season's episodes, the cast ("Full Cast & Crew") and related
// titles ("Related Series"). A play waits for the player to close before
// another can start. Back starts again at the classic home.
class Serie : public DetailPage
{
    Q_OBJECT

public:
    Serie(const QColor &accent, const Poster &poster, QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    const QString &genreIdText() const { return m_genreIds; }
    const QList<Season> &seasons() const { return m_seasons; }
    int selectedSeason() const { return m_selectedSeason; }
    std::optional<int> selectedEpisode() const { return m_selectedEpisode; }
    bool isPlayBusy() const { return m_playBusy; }
    bool isSeasonsLoading() const { return m_seasonsLoading; }
    bool isCastLoading() const { return m_castLoading; }
    bool isRelatedLoading() const { return m_relatedLoading; }
    DetailButton *button(int column) const;
    SeasonChip *seasonChip(int index) const { return m_chips.value(index); }
    EpisodeCard *episodeCard(int index) const { return m_cards.value(index); }
    CastStrip *castStrip() const { return m_castStrip; }
    MoviesWidget *relatedRow() const { return m_relatedRow; }
    QString seasonsText() const;
    QString episodesText() const;

    void redraw() override;

protected:
    void start() override;
    void handleRemoteKey(int code) override;

private:
    void loadSeasons();
    void loadCast();
    void loadRelated();
    void releaseFocusFrom(QWidget *slot);
    void syncFocus();
    void rebuildSeasons();
    void rebuildEpisodes();
    void rebuildRelated();
    void moveRow(int delta);
    int lastColumn() const;
    void scrollFocusedRow(int column);
    QList<Episode> episodesOfSelected() const;

    void goToPlayer();
    void goToPlayerEpisode();
    void playSource(int episodeIndex);
    void selectSeason(int index);
    void goToActorDetail();
    void goToSerieDetail();

    Poster m_poster;
    QString m_genreText;
    QString m_genreIds;
    int m_selectedSeason = 0;
    std::optional<int> m_selectedEpisode;
    bool m_seasonsLoading = true;
    bool m_castLoading = true;
    bool m_relatedLoading = true;
    bool m_playBusy = false;
    // The screen itself moves the toolkit's focus: not a user's choice.
    bool m_movingFocus = false;
    QList<Actor> m_cast;
    QList<Poster> m_related;
    QList<Season> m_seasons;
    QList<Source> m_playSources;
    ScrollListController m_castController;
    ScrollListController m_relatedController;
    ScrollListController m_episodesController;
    ScrollListController m_seasonsController;

    DetailButtonRow *m_buttonRow = nullptr;
    QWidget *m_seasonsSlot;
    QWidget *m_episodesSlot;
    QList<SeasonChip *> m_chips;
    QList<EpisodeCard *> m_cards;
    QLabel *m_seasonsLabel = nullptr;
    QLabel *m_episodesLabel = nullptr;
    CastStrip *m_castStrip;
    QWidget *m_relatedSlot;
    MoviesWidget *m_relatedRow = nullptr;
};

} // namespace corvane::classic
