#pragma once

#include "core/BackHandler.h"
#include "model/Category.h"
#include "model/Channel.h"
#include "model/Country.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/FilterBox.h"
#include "skins/cadrix/PagedGrid.h"
#include "toolkit/ScrollListController.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace corvane {
class ScrollList;
class TryAgainPanel;
} // namespace corvane

namespace corvane::classic {
class CategoriesDialog;
class CountriesDialog;
class ChannelWidget;
} // namespace corvane::classic

namespace corvane::cadrix {
class NavigationWidget;
}

namespace corvane::nomix {

// The Nomix live-television page: lines of six channel cards of one category
// and one country in one of four orders, loaded page by page, with the
// category and country panels. Rows: -2 the bar, -1 the filter row (0 the
// category, 1 the country, 2 to 5 the orders) or the try-again button, 0 and
// up the lines.
class Channels : public QWidget, public BackHandler
{
    Q_OBJECT

public:
    static constexpr int lineLength = 6;
    // A line holds a 180-high row of cards and 10 below it.
    static constexpr int lineHeight = 190;
    static constexpr int cardRowHeight = 180;

    explicit Channels(const cadrix::CadrixValues &values, QWidget *parent = nullptr);

    static const QStringList &orders();

    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    const QList<Channel> &channels() const { return m_grid.items(); }
    const QList<Category> &categories() const { return m_categories; }
    const QList<Country> &countries() const { return m_countries; }
    QList<int> lineCounts() const;
    int selectedOrder() const { return m_selectedOrder; }
    bool isLoading() const { return m_grid.isLoadingFirst(); }
    bool isDataVisible() const { return m_dataVisible; }
    bool isTryAgainVisible() const { return m_tryAgainVisible; }
    bool isCategoriesPanelVisible() const { return m_categoriesOpen; }
    bool isCountriesPanelVisible() const { return m_countriesOpen; }
    int focusedCategory() const { return m_focusedCategory; }
    int focusedCountry() const { return m_focusedCountry; }
    QString categoryText() const;
    QString countryText() const;
    classic::ChannelWidget *card(int line, int place) const;
    QWidget *categoryBox() const { return m_categoryBox; }
    QWidget *countryBox() const { return m_countryBox; }
    ScrollList *linesList() const { return m_lines; }

    bool handleBack() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void getCategories();
    void getCountries();
    void getList();
    void loadMore();
    void request(int page, std::function<void(std::optional<QList<Channel>>)> done);
    void redraw();
    void key(int code);
    // Whether the select sequence found an action at the cursor's place.
    bool select();
    bool openChannel(int index);
    void showCategories();
    void showCountries();
    void applyCategory();
    void applyCountry();
    void scrollTo(int column, int line);
    void scrollPanel();
    void rebuildPanels();
    void tapTryAgain();
    void tapCard(int line, int place);

    const cadrix::CadrixValues &m_values;
    int m_posY = -2;
    int m_posX = 4;
    int m_selectedOrder = 2;
    QList<Category> m_categories;
    QList<Country> m_countries;
    int m_selectedCategory = 0;
    int m_selectedCountry = 0;
    int m_focusedCategory = 0;
    int m_focusedCountry = 0;
    bool m_categoriesOpen = false;
    bool m_countriesOpen = false;
    bool m_tryAgainVisible = false;
    bool m_dataVisible = false;

    cadrix::NavigationWidget *m_bar;
    TryAgainPanel *m_tryAgain;
    QWidget *m_panel;
    cadrix::FilterBox *m_categoryBox;
    cadrix::FilterBox *m_countryBox;
    ScrollList *m_lines;
    ScrollListController m_categoriesController;
    ScrollListController m_countriesController;
    classic::CategoriesDialog *m_categoriesDialog = nullptr;
    classic::CountriesDialog *m_countriesDialog = nullptr;
    cadrix::PagedGrid<Channel, classic::ChannelWidget> m_grid; // after the lines it fills
};

} // namespace corvane::nomix
