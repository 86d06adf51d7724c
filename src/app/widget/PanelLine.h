#pragma once

#include <QWidget>
#include <functional>

namespace corvane {
class NetworkImageView;
}

namespace corvane::classic {

// One line of a side panel: an optional flag picture, the title, and a radio
// mark set when the line's index is the selected entry. Focused lines lie on
// a dark highlight. A tap on the line (not on its mark, which does nothing)
// emits tapped().
class PanelLine : public QWidget
{
    Q_OBJECT

public:
    bool isFocused() const { return m_focused; }
    bool isSelected() const { return m_index == m_selected; }
    int index() const { return m_index; }
    QString title() const { return m_title; }
    QRect radioRect() const;
    NetworkImageView *flag() const { return m_flag; }

    void setFocusedLine(int focusedLine) { setState(m_index == focusedLine, m_selected); }
    void setState(bool focused, int selected);

    QSize sizeHint() const override { return { 300, 50 }; }

signals:
    void tapped(int index);

protected:
    PanelLine(bool focused, int selected, int index, const QString &title,
        const std::optional<QString> &flagImage, bool hasFlag, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect lineRect() const;

    bool m_focused;
    int m_selected;
    int m_index;
    QString m_title;
    NetworkImageView *m_flag = nullptr;
    bool m_pressed = false;
};

} // namespace corvane::classic
