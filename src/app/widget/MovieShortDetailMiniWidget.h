#pragma once

#include "model/Poster.h"

#include <QColor>
#include <QWidget>

namespace corvane::classic {

class MoreDetailsButton;

// The compact summary of the grids' focused poster: title, rating, facts, a
// description of at most 4 lines and "More details", which opens the
// poster's detail by the detail rule.
class MovieShortDetailMiniWidget : public QWidget
{
    Q_OBJECT

public:
    MovieShortDetailMiniWidget(const QColor &accent, const Poster &poster, QWidget *parent = nullptr);

    MoreDetailsButton *moreDetails() const { return m_button; }
    const QString &genreText() const { return m_genreText; }

    QSize sizeHint() const override { return { 800, 170 }; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Poster m_poster;
    QString m_genreText;
    QColor m_accent;
    QWidget *m_column;
    MoreDetailsButton *m_button;
};

} // namespace corvane::classic
