#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace corvane {

// What every row of the settings screen shows: an icon, a title and a
// subtitle, on a dark band while the row is selected. Rows that hold a value
// draw it at their end.
class SettingRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;

    // `iconGlyph` is a Material icon code point.
    SettingRow(char32_t iconGlyph, QString title, QString subtitle, QColor selectedBackground, bool selected,
        QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    QColor selectedBackground() const { return m_selectedBackground; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws what lies at the end of the row, right of the texts.
    virtual void paintTrailing(QPainter &painter);
    // Width kept at the end of the row for paintTrailing.
    virtual int trailingWidth() const { return 0; }

    static constexpr int sidePadding = 16;

private:
    char32_t m_iconGlyph;
    QString m_title;
    QString m_subtitle;
    QColor m_selectedBackground;
    bool m_selected;
};

} // namespace corvane
