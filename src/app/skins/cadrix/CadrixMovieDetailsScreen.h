#pragma once

#include "model/Poster.h"
#include "skins/cadrix/CadrixValues.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace corvane {
class ExpandableText;
class NetworkImageView;
} // namespace corvane

namespace corvane::cadrix {

// The Cadrix design's movie detail: the cover under a gradient, the logo, the
// title, the description with More/Less, rating, duration and year, the genres,
// "Watch Movie" and five round buttons. It reads its own keys: the arrows move
// a highlight onto and off "Watch Movie", Enter or Select plays while it is lit.
class CadrixMovieDetailsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CadrixMovieDetailsScreen(
        const Poster &poster, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    bool isWatchFocused() const { return m_isWatchFocused; }
    bool isExpanded() const;

    // "8.0  •  1h 40m  •  2020 •  8.0": the rating first and last; an absent
    // duration or year is written as nothing.
    static QString metaLine(const Poster &poster);

    QPushButton *watchButton() const { return m_watch; }
    ExpandableText *description() const { return m_description; }
    QLabel *metaLabel() const { return m_meta; }
    QLabel *genresLabel() const { return m_genres; }
    QLabel *titleLabel() const { return m_title; }
    QList<QPushButton *> roundButtons() const { return m_roundButtons; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void playMovie();
    void handleKey(QKeyEvent *event);
    void redraw();
    void relayout();

    const CadrixValues &m_values;
    Poster m_poster;
    bool m_isWatchFocused = true;
    QScrollArea *m_scroll;
    QWidget *m_page;
    NetworkImageView *m_cover;
    QWidget *m_shade;
    QWidget *m_column;
    QLabel *m_logo;
    QLabel *m_title;
    ExpandableText *m_description;
    QLabel *m_meta;
    QLabel *m_genres;
    QPushButton *m_watch;
    QList<QPushButton *> m_roundButtons;
    QWidget *m_topBar;
};

} // namespace corvane::cadrix
