#pragma once

#include "model/Category.h"
#include "widget/PanelLine.h"
#include "widget/SidePanel.h"

namespace corvane::classic {

// One line of the category panel.
class CategoryWidget : public PanelLine
{
    Q_OBJECT

public:
    CategoryWidget(
        bool focused, int selectedEntry, int index, const Category &category, QWidget *parent = nullptr);
};

// The side panel headed "Select Category": one line per category, the focused line
// highlighted, the radio mark on the selected entry.
class CategoriesDialog : public SidePanel
{
    Q_OBJECT

public:
    CategoriesDialog(const QList<Category> &entries, bool visible, int focusedLine, int selectedEntry,
        ScrollListController *controller, Close close, Select select, QWidget *parent = nullptr);

    CategoryWidget *entryLine(int index) const { return static_cast<CategoryWidget *>(line(index)); }
};

} // namespace corvane::classic
