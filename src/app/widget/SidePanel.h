#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace corvane {
class ScrollList;
class ScrollListController;
} // namespace corvane

namespace corvane::classic {

class PanelLine;

// The side panel of a filter, laid over its whole parent: a veil, a
// transparent area over the left two thirds whose tap calls close, and in the
// right third a header and the list of lines, driven by the page's
// controller. It keeps no state: the page owns the visibility, the focused
// line and the selected entry, scrolls the list and decides what a choice
// does. While not visible it is hidden and takes no taps.
class SidePanel : public QWidget
{
    Q_OBJECT

public:
    using Close = std::function<void()>;
    using Select = std::function<void(int index)>;

    // The page's state, applied without rebuilding the panel.
    void setState(bool visible, int focusedLine, int selectedEntry);
    int count() const { return int(m_lines.size()); }
    PanelLine *line(int index) const { return m_lines.value(index); }
    ScrollList *list() const { return m_list; }
    QRect veilArea() const;
    QString title() const { return m_title; }

protected:
    struct Look
    {
        QString icon;
        QString title;
        qreal veilOpacity;
    };

    SidePanel(const Look &look, bool visible, ScrollListController *controller, Close close, Select select,
        QWidget *parent);
    void addLine(PanelLine *line);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect panelRect() const;

    QString m_icon;
    QString m_title;
    qreal m_veilOpacity;
    Close m_close;
    Select m_select;
    ScrollList *m_list;
    QList<PanelLine *> m_lines;
    bool m_pressedOnVeil = false;
};

} // namespace corvane::classic
