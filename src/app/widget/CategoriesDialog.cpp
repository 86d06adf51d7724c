/*
 * Fills a side panel with one line per category, passing on the close and select callbacks; a
 * category without a title gets an empty line.
 */
#include "widget/CategoriesDialog.h"

namespace corvane::classic {

CategoryWidget::CategoryWidget(
    bool focused, int selectedEntry, int index, const Category &category, QWidget *parent)
    : PanelLine(
        focused, selectedEntry, index, category.title.value_or(QString()), std::nullopt, false, parent)
{ }

CategoriesDialog::CategoriesDialog(const QList<Category> &entries, bool visible, int focusedLine,
    int selectedEntry, ScrollListController *controller, Close close, Select select, QWidget *parent)
    : SidePanel({ QStringLiteral("category"), QStringLiteral("Select Category"), 0.87 }, visible, controller,
        std::move(close), std::move(select), parent)
{
    // Lines are added in list order and are all CategoryWidgets, which the cast in entryLine()
    // depends on.
    for (int i = 0; i < entries.size(); ++i)
        addLine(new CategoryWidget(i == focusedLine, selectedEntry, i, entries[i]));
}

} // namespace corvane::classic
