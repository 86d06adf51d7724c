#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "ui/movie/DetailLoads.h"
#include "ui/movie/DetailPage.h"

namespace corvane::classic {

class CastStrip;
class DetailSlot;
class MoviesWidget;

// What the classic movie and series details share about their title: the
// poster with its genre texts, the cast row and the related titles' row,
// their loads, their highlight and where they lead. The subclass places the
// two rows among its entries, says where a related title leads, and writes
// its own cursor table.
class PosterDetailPage : public DetailPage
{
    Q_OBJECT

public:
    const Poster &poster() const { return m_poster; }
    const QString &genreText() const { return m_genreText; }
    const QString &genreIdText() const { return m_genreIds; }
    bool isCastLoading() const { return m_cast.loading; }
    bool isRelatedLoading() const { return m_related.loading; }
    const QList<Actor> &cast() const { return m_cast.items; }
    const QList<Poster> &related() const { return m_related.items; }
    CastStrip *castStrip() const { return m_castStrip; }
    MoviesWidget *relatedRow() const { return m_relatedRow; }

protected:
    struct Rows
    {
        QString castTitle;
        int castRow;
        QString relatedTitle;
        int relatedRow;
    };

    PosterDetailPage(BackKind backKind, const QColor &accent, const Poster &poster, const Look &look,
        const Rows &rows, QWidget *parent);

    // The two rows, for the subclass to add as entries in its order.
    CastStrip *castEntry() const { return m_castStrip; }
    DetailSlot *relatedEntry() const { return m_relatedSlot; }

    void loadCast();
    void loadRelated();
    // The rows' highlight from the screen's cursor.
    void drawRows();
    // Scroll the rows to `column`.
    void scrollCast(int column);
    void scrollRelated(int column);
    // The trailer, in the system's URL opener.
    void goToTrailer();
    // Select on the rows: the focused member's page, the focused title.
    void goToActorDetail();
    void goToRelated();
    // Where a related title leads.
    virtual void openRelated(const Poster &poster) = 0;

private:
    void rebuildRelated();

    Poster m_poster;
    QString m_genreText;
    QString m_genreIds;
    Rows m_rows;
    LoadedList<Actor> m_cast;
    LoadedList<Poster> m_related;
    ScrollListController m_castController;
    ScrollListController m_relatedController;
    CastStrip *m_castStrip;
    DetailSlot *m_relatedSlot;
    MoviesWidget *m_relatedRow = nullptr;
};

} // namespace corvane::classic
