#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "skins/common/SkinValues.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace corvane {
class ExpandableText;
class ProgressRing;
class ScrollList;
} // namespace corvane

namespace corvane::skins {
class WatchButton;
}

namespace corvane::varnel {

// The Varnel detail page of a movie: a header with the backdrop, the title
// and "Play Movie"; an information box; "More Details" with the cast. The
// play button holds the focus; Up and Down scroll the page; Select or Enter plays.
class MovieDetailScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int scrollStep = 100;
    static constexpr int scrollMs = 300;

    explicit MovieDetailScreen(const Poster &poster, QWidget *parent = nullptr);
    MovieDetailScreen(const skins::SkinValues &values, const Poster &poster, QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    // None while the cast loads.
    const std::optional<QList<Actor>> &cast() const { return m_cast; }
    QString castText() const;
    // The meta line: the year (when there is one), a blank, the genres.
    static QString metaLine(const Poster &poster);
    skins::WatchButton *playButton() const { return m_play; }
    ExpandableText *castLine() const { return m_castLine; }
    ScrollList *page() const { return m_page; }

    // Runs the play rule.
    void playMovie();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadCast();
    void build();
    void relayout();

    const skins::SkinValues &m_values;
    Poster m_poster;
    std::optional<QList<Actor>> m_cast;
    QWidget *m_appBar;
    QLabel *m_logo;
    ScrollList *m_page;
    QWidget *m_content;
    QWidget *m_header;
    skins::WatchButton *m_play;
    ExpandableText *m_castLine;
    ProgressRing *m_castLoading;
    QList<QLabel *> m_scaledLabels; // label, pixel size as a fraction of the window height
    QList<QWidget *> m_boxes;
    bool m_focusedOnce = false;
};

} // namespace corvane::varnel
