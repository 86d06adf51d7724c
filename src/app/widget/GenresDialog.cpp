/*
 * Fills a side panel with one line per genre in list order, so that line and entry indexes match;
 * a genre without a title gets an empty text.
 */
#include "widget/GenresDialog.h"

namespace corvane::classic {

GenreWidget::GenreWidget(bool focused, int selectedEntry, int index, const Genre &genre, QWidget *parent)
    : PanelLine(focused, selectedEntry, index, genre.title.value_or(QString()), std::nullopt, false, parent)
{ }

GenresDialog::GenresDialog(const QList<Genre> &entries, bool visible, int focusedLine, int selectedEntry,
    ScrollListController *controller, Close close, Select select, QWidget *parent)
    : SidePanel({ QStringLiteral("fa:tag"), QStringLiteral("Select Genre"), 0.38 }, visible, controller,
        std::move(close), std::move(select), parent)
{
    // A focusedLine outside the list leaves every line unfocused.
    for (int i = 0; i < entries.size(); ++i)
        addLine(new GenreWidget(i == focusedLine, selectedEntry, i, entries[i]));
}

} // namespace corvane::classic
