// A home of ten thousand genres and a grid whose pages never end, in each
// skin: the keys answer at once and only the rows and cards near the view
// are alive, however far the cursor goes.
#include "corvane/BuildSettings.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/GridPage.h"
#include "skins/cadrix/Home.h"
#include "skins/common/PosterRow.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/Home.h"
#include "skins/varnel/VarnelValues.h"
#include "support/ScreenTest.h"
#include "toolkit/ScrollList.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"

#include <algorithm>

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;

namespace {

constexpr int answerMs = 30000;
constexpr int genreCount = 10000;
constexpr int firstRowLength = 20;
constexpr int pageSize = 48; // four lines of twelve
constexpr int endlessPosters = 960; // eighty lines

QByteArray apiPath(const QByteArray &endpoint)
{
    return "/api/" + endpoint + build::apiKey + '/' + build::apiClientKey + '/';
}

QByteArray poster(int id)
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"title":"P)" + QByteArray::number(id)
        + R"(","image":"","sources":[]})";
}

// Ten thousand genres of one poster each, but the first, which is long
// enough to be walked along.
QByteArray bigHome()
{
    QByteArray genres;
    for (int g = 0; g < genreCount; ++g) {
        QByteArray posters;
        for (int p = 0; p < (g == 0 ? firstRowLength : 1); ++p)
            posters += (p > 0 ? "," : "") + poster(g * 100 + p + 1);
        genres += QByteArray(g > 0 ? "," : "") + R"({"id":)" + QByteArray::number(g + 1)
            + R"(,"title":"Genre )" + QByteArray::number(g + 1) + R"(","posters":[)" + posters + "]}";
    }
    return "{\"slides\":[],\"genres\":[" + genres + "]}";
}

// Page N of a catalogue that never ends: the path ends ".../created/N/key/client/".
FixtureResponse endlessPage(const FixtureRequest &request)
{
    const QList<QByteArray> parts = request.path.split('/');
    const int at = int(parts.indexOf("created"));
    const int page = at >= 0 && at + 1 < parts.size() ? parts.at(at + 1).toInt() : 0;
    QByteArray posters;
    for (int i = 0; i < pageSize; ++i)
        posters += (i > 0 ? "," : "") + poster(page * pageSize + i + 1);
    return FixtureResponse::json("[" + posters + "]");
}

struct Skin
{
    const char *name;
    const skins::SkinValues &(*values)();
};

const skins::SkinValues &varnelValues()
{
    return varnel::values();
}
const skins::SkinValues &olvaniValues()
{
    return olvani::values();
}
const skins::SkinValues &cadrixValues()
{
    return cadrix::cadrix();
}
const skins::SkinValues &drumelValues()
{
    return drumel::values();
}
const skins::SkinValues &nomixValues()
{
    return nomix::values();
}

class BigCatalogueTest : public test::ScreenTest, public ::testing::WithParamInterface<Skin>
{
protected:
    BigCatalogueTest()
    {
        ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
    }

    // Live widgets of a kind under `screen`, once those let go are deleted.
    template <class T> int alive(QWidget *screen)
    {
        settle();
        return int(screen->findChildren<T *>().size());
    }

    static skins::PosterRow *row(QWidget *home, int index)
    {
        if (auto *varnelHome = qobject_cast<varnel::Home *>(home))
            return varnelHome->posterRow(index);
        return qobject_cast<skins::PosterRow *>(
            qobject_cast<cadrix::Home *>(home)->rowWidgets().value(index));
    }
    static ScrollList *rowsList(QWidget *home)
    {
        if (auto *varnelHome = qobject_cast<varnel::Home *>(home))
            return varnelHome->rowsList();
        return qobject_cast<cadrix::Home *>(home)->rowsList();
    }
    static int cursorRow(QWidget *home)
    {
        if (auto *varnelHome = qobject_cast<varnel::Home *>(home))
            return varnelHome->cursor().posY;
        return qobject_cast<cadrix::Home *>(home)->cursor().posY;
    }
};

std::string skinName(const ::testing::TestParamInfo<Skin> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Skins, BigCatalogueTest,
    ::testing::Values(Skin { "Varnel", &varnelValues }, Skin { "Olvani", &olvaniValues },
        Skin { "Cadrix", &cadrixValues }, Skin { "Drumel", &drumelValues }, Skin { "Nomix", &nomixValues }),
    skinName);

TEST_P(BigCatalogueTest, AHomeOfTenThousandGenresShowsItsFirstRowsKeepsFewAliveAndLeavesAtOnce)
{
    server.route(apiPath("first/"), FixtureResponse::json(bigHome()));
    QWidget *home = GetParam().values().screens.home(QColor(Qt::red));
    push(home, "/home");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return row(home, 0) != nullptr; }, answerMs));
    EXPECT_EQ(row(home, 0)->titleLabel()->text(), "Genre 1");
    EXPECT_NE(row(home, 1), nullptr);
    const int fewRows = alive<skins::PosterRow>(home);
    EXPECT_LT(fewRows, 30);

    // Along the long first row, then far down: the rows passed go, the one
    // with the cursor lights its card.
    press(Qt::Key_Down, 3);
    press(Qt::Key_Right, 8);
    ASSERT_TRUE(waitFor([&] { return !row(home, 0)->list()->isScrolling(); }));
    const double along = row(home, 0)->list()->offset();
    ASSERT_GT(along, 0.0);
    press(Qt::Key_Down, 40);
    ASSERT_EQ(cursorRow(home), 40);
    ASSERT_TRUE(waitFor([&] { return !rowsList(home)->isScrolling(); }));
    EXPECT_LT(alive<skins::PosterRow>(home), 30);
    EXPECT_LT(alive<skins::PosterCard>(home), 60);
    EXPECT_EQ(row(home, 0), nullptr);
    ASSERT_NE(row(home, 40), nullptr);
    EXPECT_TRUE(row(home, 40)->card(0)->isFocused());

    // Back up to the second row: the first is made again and stands sideways
    // where it was left, though no key scrolled it there.
    press(Qt::Key_Up, 39);
    ASSERT_TRUE(waitFor([&] { return !rowsList(home)->isScrolling(); }));
    ASSERT_NE(row(home, 0), nullptr);
    EXPECT_EQ(row(home, 0)->list()->offset(), along);
    EXPECT_EQ(row(home, 0)->focusedColumn(), -1);
    EXPECT_TRUE(row(home, 1)->card(0)->isFocused());
    press(Qt::Key_Up);
    EXPECT_TRUE(row(home, 0)->card(8)->isFocused());

    // Back leaves on the next key, without a wait.
    press(Qt::Key_Escape);
    EXPECT_NE(screen<AndroidTVLauncher2>(), nullptr);
    EXPECT_EQ(routeNames().size(), 1);
}

TEST_P(BigCatalogueTest, AGridPagedDownForLongKeepsOnlyTheCardsNearTheView)
{
    server.routeHandler("/api/movie/by/filtres/", endlessPage);
    QWidget *grid = GetParam().values().screens.movies(QColor(Qt::red));
    push(grid, "/movies");
    advance(0);
    auto posterCount = [grid] {
        if (auto *varnelGrid = qobject_cast<varnel::GridPage *>(grid))
            return int(varnelGrid->posters().size());
        return int(qobject_cast<cadrix::GridPage *>(grid)->posters().size());
    };
    auto lineOfCursor = [grid] {
        if (auto *varnelGrid = qobject_cast<varnel::GridPage *>(grid))
            return varnelGrid->cursor().posY;
        return qobject_cast<cadrix::GridPage *>(grid)->cursor().posY;
    };
    ASSERT_TRUE(waitFor([&] { return posterCount() == pageSize; }, answerMs));
    press(Qt::Key_Down, 2);
    ASSERT_EQ(lineOfCursor(), 0);
    // Down line by line; three lines before the end the next page is asked for.
    while (posterCount() < endlessPosters) {
        const int before = posterCount();
        press(Qt::Key_Down);
        if (lineOfCursor() == (before + 11) / 12 - 3) {
            ASSERT_TRUE(waitFor([&] { return posterCount() > before; }, answerMs)) << before;
        }
    }
    const int line = lineOfCursor();
    ASSERT_GT(line, 70);
    // Counted once the lines stand: while a scroll lags behind the keys, the
    // lines around the view and those around its target are both kept.
    ASSERT_TRUE(waitFor([&] {
        const QList<ScrollList *> lists = grid->findChildren<ScrollList *>();
        return std::none_of(lists.begin(), lists.end(), [](ScrollList *list) { return list->isScrolling(); });
    }));
    EXPECT_LT(alive<skins::PosterCard>(grid), 400); // of 960
    EXPECT_LT(alive<ScrollList>(grid), 60);
    // The lit card is the cursor's.
    int lit = 0;
    for (skins::PosterCard *card : grid->findChildren<skins::PosterCard *>())
        lit += card->isFocused();
    EXPECT_EQ(lit, 1);
}

} // namespace
