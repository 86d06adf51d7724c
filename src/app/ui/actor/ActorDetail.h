#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "toolkit/ScrollListController.h"
#include "widget/ClassicScreen.h"

class QLabel;

namespace corvane {
class FadeInImage;
class NetworkImageView;
class ScrollList;
} // namespace corvane

namespace corvane::classic {

class ClampedText;
class MoviesWidget;

// The page of one cast member: the blurred picture behind, a header with the
// picture, name, type, birth, height and biography, and the member's films
// ("Filmography"). The cursor starts on the films row; select opens the
// focused film by the detail rule.
class ActorDetail : public ClassicScreen
{
    Q_OBJECT

public:
    ActorDetail(const Actor &actor, const QColor &accent, QWidget *parent = nullptr);

    // The member's picture at full size: the address with every
    // "uploads/cache/actor_thumb/" taken out.
    static QString fullPicture(const QString &address);

    const Actor &actor() const { return m_actor; }
    bool isLoadingFilms() const { return m_filmsLoading; }
    const QList<Poster> &films() const { return m_films; }
    MoviesWidget *filmsRow() const { return m_filmsRow; }

    void redraw() override;

protected:
    void start() override;
    void handleRemoteKey(int code) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    void loadFilms();
    void rebuildFilms();

    Actor m_actor;
    bool m_filmsLoading = true;
    QList<Poster> m_films;
    ScrollListController m_listController;
    ScrollListController m_filmsController;

    FadeInImage *m_backdrop;
    QWidget *m_veil;
    ScrollList *m_list;
    QWidget *m_header;
    QWidget *m_filmsSlot;
    MoviesWidget *m_filmsRow = nullptr;
};

} // namespace corvane::classic
