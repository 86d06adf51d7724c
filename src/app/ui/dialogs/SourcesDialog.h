#pragma once

#include "model/Source.h"
#include "toolkit/ScreenStyle.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace corvane {

class PanelHeader;
class ScrollList;
class SourceWidget;

// The source picker: a side panel over the host screen that lists a channel's
// sources. It plays nothing itself and keeps no selection of its own: it tells
// the host which row was tapped, or that the dimmed area beside it was, and
// the host sets what it shows. It covers its parent, follows its size, and
// answers the pointer only; the host reads the keys and scrolls the list.
class SourcesDialog : public QWidget
{
    Q_OBJECT

public:
    using CloseCallback = std::function<void()>;
    using SelectCallback = std::function<void(int index)>;

    SourcesDialog(QList<Source> sources, bool visible, int selectedIndex, CloseCallback onClose,
        SelectCallback onSelect, QWidget *parent = nullptr);
    ~SourcesDialog() override;

    void setSources(QList<Source> sources);
    const QList<Source> &sources() const { return m_sources; }
    // While false nothing is drawn and taps reach the screen underneath.
    void setPanelVisible(bool visible);
    bool panelVisible() const { return m_panelVisible; }
    // The row drawn as selected; an index outside the list marks none.
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }

    // The list of rows, for the host to scroll (the host keeps the position).
    ScrollList *list() const { return m_list; }
    SourceWidget *row(int index) const;
    int rowCount() const;
    // The panel on the right third; the rest is the tap area that closes.
    QRect panelRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuildRows();
    void layoutPanel();
    void followParent();

    QList<Source> m_sources;
    bool m_panelVisible;
    int m_selectedIndex;
    CloseCallback m_onClose;
    SelectCallback m_onSelect;
    const ScreenStyle::SidePanel m_style;
    PanelHeader *m_header;
    ScrollList *m_list;
};

} // namespace corvane
