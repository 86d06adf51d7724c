#pragma once

#include "model/Genre.h"
#include "widget/PanelLine.h"
#include "widget/SidePanel.h"

namespace corvane::classic {

// One line of the genre panel.
class GenreWidget : public PanelLine
{
    Q_OBJECT

public:
    GenreWidget(bool focused, int selectedEntry, int index, const Genre &genre, QWidget *parent = nullptr);
};

// The side panel headed "Select Genre": one line per genre, the focused line
// highlighted, the radio mark on the selected entry.
class GenresDialog : public SidePanel
{
    Q_OBJECT

public:
    GenresDialog(const QList<Genre> &entries, bool visible, int focusedLine, int selectedEntry,
        ScrollListController *controller, Close close, Select select, QWidget *parent = nullptr);

    GenreWidget *entryLine(int index) const { return static_cast<GenreWidget *>(line(index)); }
};

} // namespace corvane::classic
