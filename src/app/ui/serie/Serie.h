#pragma once

#include "model/Season.h"
#include "ui/movie/PosterDetailPage.h"

#include <optional>

class QLabel;

namespace corvane {
class ScrollList;
}

namespace corvane::classic {

class DetailButton;
class DetailButtonRow;
class DetailSlot;
class EpisodeCard;
class SeasonChip;

// The classic detail of one series: the header with the play button (the
// first season's first episode) and "Watch Trailer", the season chips, the
// selected season's episodes, the cast ("Full Cast & Crew") and related
// titles ("Related Series"). A play waits for the player to close before
// another can start. Back starts again at the classic home.
class Serie : public PosterDetailPage
{
    Q_OBJECT

public:
    Serie(const QColor &accent, const Poster &poster, QWidget *parent = nullptr);

    const QList<Season> &seasons() const { return m_seasons.items; }
    int selectedSeason() const { return m_selectedSeason; }
    std::optional<int> selectedEpisode() const { return m_selectedEpisode; }
    bool isPlayBusy() const { return m_playBusy; }
    bool isSeasonsLoading() const { return m_seasons.loading; }
    DetailButton *button(int column) const;
    SeasonChip *seasonChip(int index) const { return m_chips.value(index); }
    EpisodeCard *episodeCard(int index) const { return m_cards.value(index); }
    QString seasonsText() const;
    QString episodesText() const;

    void redraw() override;

protected:
    void start() override;
    void handleRemoteKey(int code) override;
    void openRelated(const Poster &poster) override;

private:
    void loadSeasons();
    void releaseFocusFrom(QWidget *slot);
    void syncFocus();
    void rebuildSeasons();
    void rebuildEpisodes();
    void moveRow(int delta);
    int lastColumn() const;
    void scrollFocusedRow(int column);
    QList<Episode> episodesOfSelected() const;

    void goToPlayer();
    void goToPlayerEpisode();
    void playSource(int episodeIndex);
    void selectSeason(int index);

    int m_selectedSeason = 0;
    std::optional<int> m_selectedEpisode;
    bool m_playBusy = false;
    // The screen itself moves the toolkit's focus: not a user's choice.
    bool m_movingFocus = false;
    LoadedList<Season> m_seasons;
    QList<Source> m_playSources;
    ScrollListController m_episodesController;
    ScrollListController m_seasonsController;

    DetailButtonRow *m_buttonRow = nullptr;
    DetailSlot *m_seasonsSlot;
    DetailSlot *m_episodesSlot;
    QList<SeasonChip *> m_chips;
    QList<EpisodeCard *> m_cards;
    QLabel *m_seasonsLabel = nullptr;
    QLabel *m_episodesLabel = nullptr;
};

} // namespace corvane::classic
