#pragma once

#include <QWidget>

namespace corvane::classic {

class CardHighlight;

// A season's title on a chip: focused white with a purple ring and glow,
// the selected season white, the others white at 30 %.
class SeasonChip : public QWidget
{
    Q_OBJECT

public:
    SeasonChip(int index, const QString &title, QWidget *parent = nullptr);

    void setState(bool focused, bool selected);
    bool isFocused() const { return m_focused; }
    bool isSelected() const { return m_selected; }
    // The season's name as drawn.
    const QString &title() const { return m_title; }

    QSize sizeHint() const override;

signals:
    void tapped(int index);
    // The toolkit's focus came onto this control, for `reason` (Tab, a
    // window coming back to the front, a program's call...).
    void focusEntered(int index, Qt::FocusReason reason);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF chip() const;

    int m_index;
    QString m_title;
    bool m_focused = false;
    bool m_selected = false;
    bool m_pressed = false;
};

} // namespace corvane::classic
