/*
 * Fills a side panel with one line per country in list order, so a line's index is also its
 * country's index in the list.
 */
#include "widget/CountriesDialog.h"

namespace corvane::classic {

CountryWidget::CountryWidget(
    bool focused, int selectedEntry, const Country &country, int index, QWidget *parent)
    : PanelLine(focused, selectedEntry, index, country.title.value_or(QString()), country.image, true, parent)
{ }

CountriesDialog::CountriesDialog(const QList<Country> &entries, bool visible, int focusedLine,
    int selectedEntry, ScrollListController *controller, Close close, Select select, QWidget *parent)
    : SidePanel({ QStringLiteral("flag"), QStringLiteral("Select country"), 0.87 }, visible, controller,
        std::move(close), std::move(select), parent)
{
    // At most one line starts focused; a focusedLine outside the list, such as -1, focuses none.
    for (int i = 0; i < entries.size(); ++i)
        addLine(new CountryWidget(i == focusedLine, selectedEntry, entries[i], i));
}

} // namespace corvane::classic
