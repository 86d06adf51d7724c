#pragma once

#include "model/Poster.h"
#include "skins/common/SkinValues.h"

#include <QWidget>

namespace corvane::skins {
class CoverDetail;
}

namespace corvane::olvani {

// The Olvani detail page of a movie: the cover over the whole window with the
// title, a meta line, the description, the genres and "Watch Movie", which
// holds the focus. It loads nothing.
class MovieDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MovieDetailScreen(const Poster &poster, QWidget *parent = nullptr);
    MovieDetailScreen(const skins::SkinValues &values, const Poster &poster, QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    // " " + duration + "  •  " + year + " •  " + rating; an absent part is left
    // out with its separator.
    static QString metaLine(const Poster &poster);
    skins::CoverDetail *detail() const { return m_detail; }

    void playMovie();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    const skins::SkinValues &m_values;
    Poster m_poster;
    skins::CoverDetail *m_detail;
    QWidget *m_back;
    bool m_focusedOnce = false;
};

} // namespace corvane::olvani
