#pragma once

#include "model/Poster.h"
#include "widget/CardBase.h"

namespace corvane::classic {

// One poster card: the poster's picture in a box that asks for 100 x 170
// (drawn 140 high in a row), a white ring and glow while focused, and the
// sublabel on a white tab when the poster has both a label and a sublabel.
class MovieWidget : public CardBase
{
    Q_OBJECT

public:
    MovieWidget(bool focused, const Poster &poster, QWidget *parent = nullptr);

    const Poster &poster() const { return m_poster; }
    bool hasTab() const { return m_poster.label.has_value() && m_poster.sublabel.has_value(); }
    // The sublabel as drawn on the tab.
    const QString &tabText() const { return m_tab; }

    QSize sizeHint() const override { return { 110, 180 }; }

protected:
    void paintOverPicture(QPainter &painter) override;

private:
    Poster m_poster;
    QString m_tab;
};

} // namespace corvane::classic
