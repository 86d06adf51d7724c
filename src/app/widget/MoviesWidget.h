#pragma once

#include "model/Poster.h"
#include "widget/CardRow.h"

#include <QColor>
#include <optional>

namespace corvane::classic {

class MovieWidget;

// A titled row of poster cards. The title is drawn at size 13 when a title
// size is given (the detail screens, the actor page), else at 3 % of the
// window height (the home, search). A tapped card opens its detail by the
// detail rule with the row's accent colour.
class MoviesWidget : public CardRow
{
    Q_OBJECT

public:
    MoviesWidget(const QString &title, const QList<Poster> &posters, std::optional<int> titleSize, int posY,
        int posX, int rowIndex, ScrollListController *controller, const QColor &accent,
        QWidget *parent = nullptr);

    // The height of a row in a window `windowHeight` high.
    static int rowHeight(std::optional<int> titleSize, int windowHeight);

    MovieWidget *movie(int index) const;
    const QList<Poster> &posters() const { return m_posters; }

protected:
    qreal titleSize() const override;
    TapDelay::Action opener(int index) const override;

private:
    QList<Poster> m_posters;
    bool m_fixedTitle;
    QColor m_accent;
};

} // namespace corvane::classic
