#pragma once

#include "model/Country.h"
#include "widget/PanelLine.h"
#include "widget/SidePanel.h"

namespace corvane::classic {

// One line of the country panel.
class CountryWidget : public PanelLine
{
    Q_OBJECT

public:
    CountryWidget(
        bool focused, int selectedEntry, const Country &country, int index, QWidget *parent = nullptr);
};

// The side panel headed "Select country": one line per country, the focused line
// highlighted, the radio mark on the selected entry.
class CountriesDialog : public SidePanel
{
    Q_OBJECT

public:
    CountriesDialog(const QList<Country> &entries, bool visible, int focusedLine, int selectedEntry,
        ScrollListController *controller, Close close, Select select, QWidget *parent = nullptr);

    CountryWidget *entryLine(int index) const { return static_cast<CountryWidget *>(line(index)); }
};

} // namespace corvane::classic
