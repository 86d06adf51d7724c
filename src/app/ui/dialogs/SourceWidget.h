#pragma once

#include "model/Source.h"

#include <QWidget>
#include <functional>

namespace corvane {

// One row of the source picker: the source's type, its title and whether it
// plays here or opens outside, on a dark band when selected.
class SourceWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tileSize = 50;
    static constexpr int tileMargin = 2;
    static constexpr int rowHeight = tileSize + 2 * tileMargin;

    SourceWidget(bool selected, Source source, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const Source &source() const { return m_source; }
    // Runs on a tap on the row.
    void setOnTap(std::function<void()> onTap);

    // What the row shows, for the screens that host it and for tests.
    bool showsSharingLogo() const;
    // The type in capitals on the white badge; empty when the row shows the logo or has no type.
    QString badgeText() const;
    QString titleText() const;
    bool showsPremiumStar() const;
    // "open_in_new" for a source that opens outside, else "play_arrow".
    QString actionIcon() const;

    QRect typeTileRect() const;
    QRect titleTileRect() const;
    QRect actionTileRect() const;
    QRect premiumBadgeRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    Source m_source;
    QString m_title;
    QString m_type;
    std::function<void()> m_onTap;
};

} // namespace corvane
