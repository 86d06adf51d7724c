#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "skins/cadrix/CadrixValues.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace corvane {
class ExpandableText;
class NetworkImageView;
class ProgressRing;
class RemoteKeyContainer;
} // namespace corvane

namespace corvane::drumel {

// The Drumel design's movie detail (the Nomix skin uses it too): the title,
// year, rating and genres, the description and the cast under one More/Less
// switch, two fixed lines, a framed "Watch Movie" that the select key (or
// Return and Enter) plays, and two idle buttons, over the cover. The cast is
// the only thing it loads.
class MovieDetailsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MovieDetailsScreen(
        const Poster &poster, const cadrix::CadrixValues &values, QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    bool isExpanded() const { return m_expanded; }
    bool isCastLoading() const { return m_castLoading; }
    const QList<Actor> &cast() const { return m_cast; }
    // "2020  •  7.5  •   • Drama": the year, the rating and the genres.
    static QString metaLine(const Poster &poster);
    // The cast's names joined by ", ".
    QString castText() const;

    QPushButton *watchButton() const { return m_watch; }
    ExpandableText *description() const { return m_description; }
    ExpandableText *castLine() const { return m_castLine; }
    QLabel *metaLabel() const { return m_meta; }
    // Shown after "Cast:" while the cast loads.
    ProgressRing *castProgress() const { return m_castProgress; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadCast();
    void play();
    void setExpanded(bool expanded);
    void relayout();

    const cadrix::CadrixValues &m_values;
    Poster m_poster;
    bool m_expanded = false;
    bool m_castLoading = true;
    QList<Actor> m_cast;
    NetworkImageView *m_cover;
    QWidget *m_shade;
    QWidget *m_column;
    QLabel *m_title;
    QLabel *m_meta;
    ExpandableText *m_description;
    ProgressRing *m_castProgress;
    ExpandableText *m_castLine;
    QList<QLabel *> m_fixedLines;
    RemoteKeyContainer *m_watchBox;
    QPushButton *m_watch;
    QWidget *m_topBar;
};

} // namespace corvane::drumel
