#include "app/skins/varnel/SkinScreenTest.h"
#include "corvane/BuildSettings.h"
#include "demo-service/DemoCatalogue.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/Home.h"
#include "skins/common/PosterRow.h"
#include "skins/common/Search.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/Home.h"
#include "skins/varnel/NavigationWidget.h"
#include "skins/varnel/VarnelValues.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// rows ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

// A skin's search page is its values; what it opens tells them apart.
struct SkinCase
{
    const char *name;
    const skins::SkinValues &(*values)();
    const char *searchClass;
    const char *movieDetail;
    // Whether the skin's home shows its answer.
    std::function<bool(QWidget *)> homeShown;
};

std::ostream &operator<<(std::ostream &out, const SkinCase &c)
{
    return out << c.name;
}

bool varnelHomeShown(QWidget *screen)
{
    auto *home = qobject_cast<varnel::Home *>(screen);
    return home && home->isDataShown();
}

bool cadrixHomeShown(QWidget *screen)
{
    auto *home = qobject_cast<cadrix::Home *>(screen);
    return home && home->isDataVisible();
}

const SkinCase varnelCase { "Varnel", []() -> const skins::SkinValues & { return varnel::values(); },
    "corvane::varnel::Search", "corvane::varnel::MovieDetailScreen", varnelHomeShown };
const SkinCase olvaniCase { "Olvani", []() -> const skins::SkinValues & { return olvani::values(); },
    "corvane::olvani::Search", "corvane::olvani::MovieDetailScreen", varnelHomeShown };
const SkinCase cadrixCase { "Cadrix", []() -> const skins::SkinValues & { return cadrix::cadrix(); },
    "corvane::cadrix::Search", "corvane::cadrix::CadrixMovieDetailsScreen", cadrixHomeShown };
const SkinCase drumelCase { "Drumel", []() -> const skins::SkinValues & { return drumel::values(); },
    "corvane::cadrix::Search", "corvane::drumel::MovieDetailsScreen", cadrixHomeShown };
const SkinCase nomixCase { "Nomix", []() -> const skins::SkinValues & { return nomix::values(); },
    "corvane::cadrix::Search", "corvane::drumel::MovieDetailsScreen", cadrixHomeShown };

QByteArray searchPath(const QByteArray &query)
{
    return "/api/search/" + query + '/' + build::apiKey + '/' + build::apiClientKey + '/';
}

class SkinSearchTest : public SkinScreenTest, public ::testing::WithParamInterface<SkinCase>
{
protected:
    SkinSearchTest() { QApplication::setActiveWindow(&engineView); }

    skins::Search *makeSearch(const QColor &color) const
    {
        auto *page = qobject_cast<skins::Search *>(GetParam().values().screens.search(color));
        EXPECT_NE(page, nullptr);
        return page;
    }
    skins::Search *open()
    {
        search = makeSearch(QColor(Qt::red));
        push(search, "/search");
        advance(0); // the first frame: the field takes the focus
        return search;
    }
    bool answered()
    {
        return waitFor(
            [&] {
                return !search->isAwaitingAnswer() && (search->isResultsShown() || search->isErrorShown());
            },
            answerMs);
    }
    QStringList searches() const { return apiRequests().filter("GET /search/"); }
    // Requests reach the server's log a moment after they leave.
    bool sent(int count)
    {
        return waitFor([&] { return searches().size() >= count; }, answerMs);
    }
    QString topClass() const { return QString::fromLatin1(top()->metaObject()->className()); }
    // The class the skin opens for a poster of this kind.
    QString detailClassFor(const Poster &poster) const
    {
        const skins::SkinScreens &screens = GetParam().values().screens;
        std::unique_ptr<QWidget> detail(
            poster.isSerie() ? screens.serieDetail(Qt::red, poster) : screens.movieDetail(poster));
        return detail ? QString::fromLatin1(detail->metaObject()->className()) : QString();
    }
    int firstOfKind(bool serie) const
    {
        for (int i = 0; i < search->posters().size(); ++i) {
            if (search->posters().at(i).isSerie() == serie)
                return i;
        }
        return -1;
    }

    skins::Search *search = nullptr;
};

} // namespace

TEST_P(SkinSearchTest, QueriesFromTheThirdCharacterShowOneRowThatTheKeysWalkAndDeletingHides)
{
    // The demo's answer, held a moment so that it cannot arrive while the key is still handled.
    server.route(searchPath("har"),
        FixtureResponse::json(demo.catalogue().get({ "search", "har" }).body).withDelay(300));
    open();
    EXPECT_EQ(topClass(), GetParam().searchClass);
    EXPECT_TRUE(search->field()->hasFocus());
    type("ha");
    EXPECT_FALSE(search->isAwaitingAnswer());
    type("r");
    EXPECT_TRUE(search->isAwaitingAnswer());
    ASSERT_TRUE(answered());
    EXPECT_EQ(searches(), QStringList { "GET /search/har/" });
    ASSERT_EQ(search->rows().size(), 1);
    EXPECT_EQ(search->rows().first().title, "Films and TV series");
    ASSERT_NE(search->row(0), nullptr);
    EXPECT_TRUE(search->row(0)->isVisibleTo(search));
    EXPECT_EQ(search->row(0)->posters().size(), search->posters().size());
    // The demo mixes movies and series in one answer.
    EXPECT_GE(firstOfKind(true), 0);
    EXPECT_GE(firstOfKind(false), 0);

    // Down to the first card; the up arrow shows while the cursor is on the row.
    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), 0);
    EXPECT_EQ(search->row(0)->focusedColumn(), 0);
    press(Qt::Key_Right, 2);
    EXPECT_EQ(search->row(0)->focusedColumn(), 2);
    // Along the row to the last card and once more: it stays there.
    const int last = int(search->posters().size()) - 1;
    press(Qt::Key_Right, last);
    EXPECT_EQ(search->posX(), last);
    EXPECT_EQ(search->row(0)->focusedColumn(), last);
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -2);
    // Down again: the card the row remembers.
    press(Qt::Key_Down);
    EXPECT_EQ(search->posX(), last);
    press(Qt::Key_Up);
    // A tap on the up arrow puts the cursor on the place between; Up goes on to the field.
    click(search->upHint());
    EXPECT_EQ(search->posY(), -1);
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -2);

    // Back to two characters: the row and the empty panel go, the posters stay.
    const qsizetype found = search->posters().size();
    press(Qt::Key_Backspace);
    EXPECT_FALSE(search->isResultsShown());
    EXPECT_FALSE(search->emptyPanel()->isVisibleTo(search));
    EXPECT_EQ(search->posters().size(), found);
    EXPECT_FALSE(search->isAwaitingAnswer());
    type("b"); // "hab"
    ASSERT_TRUE(sent(2));
    EXPECT_EQ(searches(), QStringList({ "GET /search/har/", "GET /search/hab/" }));
}

TEST_P(SkinSearchTest, AnAnswerWithoutPostersShowsTheEmptyPanel)
{
    server.route(searchPath("zzz"), FixtureResponse::json(R"({"channels": []})"));
    open();
    type("zzz");
    ASSERT_TRUE(answered());
    EXPECT_TRUE(search->isEmptyPanelShown());
    EXPECT_TRUE(search->emptyPanel()->isVisibleTo(search));
    EXPECT_TRUE(search->rows().isEmpty());
    press(Qt::Key_Down); // nothing to go down to
    EXPECT_EQ(search->posY(), -2);
}

TEST_P(SkinSearchTest, TheKeyboardIsAskedForHalfASecondAfterTheFirstFocusAndAgainOnlyIfTheFieldLostIt)
{
    for (const bool keepFocus : { true, false }) {
        SCOPED_TRACE(keepFocus ? "focus kept" : "focus lost");
        // The page asks after its first frame; count from before it.
        search = makeSearch(QColor(Qt::red));
        QSignalSpy requests(search, &skins::Search::keyboardRequested);
        push(search, "/search");
        advance(0);
        ASSERT_TRUE(search->field()->hasFocus());
        advance(499);
        EXPECT_EQ(requests.count(), 0);
        advance(1);
        EXPECT_EQ(requests.count(), 1);
        if (!keepFocus)
            search->setFocus();
        advance(999);
        EXPECT_EQ(requests.count(), 1);
        advance(1);
        EXPECT_EQ(requests.count(), keepFocus ? 1 : 2);
        // A later focus gain asks nothing more.
        search->field()->setFocus();
        advance(3000);
        EXPECT_EQ(requests.count(), keepFocus ? 1 : 2);
    }
}

TEST_P(SkinSearchTest, UpFromTheRowAsksForTheKeyboardOnceAndEnterOnTheFieldRetries)
{
    open();
    advance(2000); // past the first focus's requests
    QSignalSpy requests(search, &skins::Search::keyboardRequested);
    type("har");
    ASSERT_TRUE(answered());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -2);
    EXPECT_EQ(search->posX(), 0);
    EXPECT_TRUE(search->field()->hasFocus());
    EXPECT_EQ(requests.count(), 0);
    advance(0);
    EXPECT_EQ(requests.count(), 1);
    advance(3000);
    EXPECT_EQ(requests.count(), 1);
    // Enter on the field runs the request with its retry again (the field keeps the focus).
    press(Qt::Key_Return);
    advance(500);
    EXPECT_EQ(requests.count(), 2);
    advance(1000);
    EXPECT_EQ(requests.count(), 2);
    // Down returns to the column the row remembers.
    press(Qt::Key_Down);
    EXPECT_EQ(search->posX(), 1);
}

TEST_P(SkinSearchTest, AnAnswerToAnOlderQueryIsDropped)
{
    server.route(searchPath("sil"),
        FixtureResponse::json(R"({"posters": [{"id": 1, "title": "Old", "sources": []}]})").withDelay(400));
    open();
    type("sil");
    type("e");
    ASSERT_TRUE(answered());
    ASSERT_TRUE(sent(2));
    QStringList sentLines = searches();
    sentLines.sort(); // two connections: the server may log them in either order
    EXPECT_EQ(sentLines, QStringList({ "GET /search/sil/", "GET /search/sile/" }));
    // The late answer comes over the network in real time; it must change nothing.
    test::spin(700);
    ASSERT_FALSE(search->posters().isEmpty());
    for (const Poster &poster : search->posters())
        EXPECT_NE(poster.title, "Old");
    EXPECT_EQ(search->rows().size(), 1);
}

TEST_P(SkinSearchTest, AFailureOnTheRowLightsTryAgainWhoseEnterAndTapRunTheQueryAgain)
{
    open();
    type("har");
    ASSERT_TRUE(answered());
    press(Qt::Key_Down);
    server.route(searchPath("harx"), FixtureResponse::text("down", 500));
    type("x");
    ASSERT_TRUE(answered());
    ASSERT_TRUE(search->isErrorShown());
    skins::SkinTryAgainPanel *panel = search->tryAgainPanel();
    EXPECT_TRUE(panel->isVisibleTo(search));
    EXPECT_EQ(panel->message(), "Please check your Internet connection and try again!");
    EXPECT_EQ(panel->buttonLabel(), "Try again");
    EXPECT_FALSE(search->row(0));
    // The cursor stayed on row 0, which is now the button.
    EXPECT_EQ(search->posY(), 0);
    EXPECT_TRUE(panel->isButtonFocused());

    press(Qt::Key_Return);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(sent(3));
    EXPECT_EQ(searches().filter("/harx/").size(), 2);
    EXPECT_TRUE(search->isErrorShown());
    EXPECT_EQ(navigator.routes().size(), 1); // Enter on the button opens no detail

    // Up goes to the place between, Left on the field too; Down has nowhere to go.
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -1);
    EXPECT_FALSE(panel->isButtonFocused());
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -1);
    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), -1);

    // A tap lights the button, reruns 100 ms later and puts the cursor back on the field.
    server.route(searchPath("harx"), FixtureResponse::json(R"({"posters": []})"));
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->buttonRect().center());
    settle();
    EXPECT_EQ(search->posY(), 0);
    EXPECT_TRUE(panel->isButtonFocused());
    advance(99);
    test::spin(100); // a request that left would reach the log by now
    EXPECT_EQ(searches().size(), 3);
    advance(1);
    EXPECT_EQ(search->posY(), -2);
    ASSERT_TRUE(sent(4));
    ASSERT_TRUE(answered());
    EXPECT_EQ(searches().filter("/harx/").size(), 3);
    EXPECT_FALSE(search->isErrorShown());
    EXPECT_TRUE(search->isEmptyPanelShown());
}

TEST_P(SkinSearchTest, AnUnreadableAnswerCountsAsAFailedLoadAndOneWithoutPostersFindsNothing)
{
    struct Case
    {
        QByteArray query;
        FixtureResponse answer;
        bool failed;
    };
    const QList<Case> cases = {
        { "arr", FixtureResponse::json("[]"), true },
        { "obj", FixtureResponse::json(R"({"posters": {}})"), true },
        { "nos", FixtureResponse::json(R"({"posters": [{"id": 1, "title": "No sources"}]})"), true },
        { "htm", FixtureResponse::text("<html>maintenance</html>"), true },
        { "lst", FixtureResponse::json(R"([{"id": 1, "title": "A", "sources": []}])"), true },
        { "bad", FixtureResponse::json(R"({"posters": [{"id": 1, "title": "A", "sources": []}, {"id": 2}]})"),
            true },
        { "nil", FixtureResponse::json(R"({"posters": null})"), false },
    };
    for (const Case &c : cases)
        server.route(searchPath(c.query), c.answer);
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.constData());
        type(QString::fromLatin1(c.query));
        ASSERT_TRUE(answered());
        EXPECT_EQ(search->isErrorShown(), c.failed);
        EXPECT_EQ(search->isResultsShown(), !c.failed);
        EXPECT_EQ(search->isEmptyPanelShown(), !c.failed);
        EXPECT_TRUE(search->posters().isEmpty());
        press(Qt::Key_Backspace, 3);
    }
}

TEST_P(SkinSearchTest, AFailedSearchGivesWayToTheNextAnswerAndDeletingHidesTheResults)
{
    server.route(searchPath("xyz"), FixtureResponse::text("down", 500));
    open();
    type("xyz");
    ASSERT_TRUE(answered());
    EXPECT_TRUE(search->isErrorShown());
    type("w");
    ASSERT_TRUE(answered());
    EXPECT_FALSE(search->isErrorShown());
    EXPECT_TRUE(search->isEmptyPanelShown()); // nothing matches "xyzw"
    // Deleting below three characters hides the results and keeps the lists.
    press(Qt::Key_Backspace, 2);
    EXPECT_FALSE(search->isResultsShown());
}

TEST_P(SkinSearchTest, EnterOpensASeriesOrAMovieDetailByThePostersType)
{
    open();
    type("har");
    ASSERT_TRUE(answered());
    for (const bool serie : { true, false }) {
        SCOPED_TRACE(serie ? "serie" : "movie");
        const int column = firstOfKind(serie);
        ASSERT_GE(column, 0);
        press(Qt::Key_Down);
        press(Qt::Key_Left, int(search->posters().size()));
        press(Qt::Key_Right, column);
        ASSERT_EQ(search->posX(), column);
        press(Qt::Key_Return);
        ASSERT_EQ(navigator.routes().size(), 2);
        const QString expected = detailClassFor(search->posters().at(column));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(topClass(), expected);
        if (!serie) {
            EXPECT_EQ(topClass(), GetParam().movieDetail);
        }
        navigator.pop();
        settle();
        press(Qt::Key_Up);
    }
}

TEST_P(SkinSearchTest, FromTheHomeToADetailAndBackFindsTheSearchAsItWas)
{
    push(GetParam().values().screens.home(QColor(0xFF112233)), "home");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return GetParam().homeShown(top()); }, answerMs));
    press(Qt::Key_Right, 6); // Right stops on the skin's search item
    press(Qt::Key_Return);
    ASSERT_EQ(topClass(), GetParam().searchClass);
    EXPECT_EQ(navigator.routes().size(), 2); // pushed over the home
    search = screen<skins::Search>();
    advance(0);
    type("har");
    ASSERT_TRUE(answered());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    const std::optional<QString> title = search->posters().at(1).title;
    const qsizetype found = search->posters().size();
    press(Qt::Key_Return);
    ASSERT_EQ(navigator.routes().size(), 3);
    EXPECT_EQ(topClass(), detailClassFor(search->posters().at(1)));

    press(Qt::Key_Escape);
    settle();
    ASSERT_EQ(top(), search);
    EXPECT_EQ(search->field()->text(), "har");
    EXPECT_EQ(search->posY(), 0);
    EXPECT_EQ(search->posX(), 1);
    EXPECT_EQ(search->posters().size(), found);
    EXPECT_EQ(search->posters().at(1).title, title);
    EXPECT_EQ(search->row(0)->focusedColumn(), 1);
    EXPECT_TRUE(search->row(0)->isVisibleTo(search));
    EXPECT_EQ(searches().size(), 1); // nothing reloaded
    EXPECT_TRUE(search->field()->hasFocus());

    // The app bar's back button closes the search.
    click(search->backButton());
    settle();
    EXPECT_EQ(navigator.routes().size(), 1);
}

// The Varnel family's movies grid and bar.
class VarnelFamilySearchTest : public SkinSearchTest
{
};

TEST_P(VarnelFamilySearchTest, TheMoviesPagesSearchItemOpensItByKeyAndTheBarsPillByTap)
{
    push(GetParam().values().screens.movies(Qt::red), "movies");
    advance(0);
    auto *grid = screen<varnel::GridPage>();
    ASSERT_NE(grid, nullptr);
    const int column = GetParam().values().navigationSearchColumn;
    press(Qt::Key_Right, 6);
    press(Qt::Key_Return);
    ASSERT_EQ(topClass(), GetParam().searchClass);
    navigator.pop();
    settle();

    varnel::NavigationWidget *bar = grid->navigation();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(column).center());
    settle();
    EXPECT_TRUE(bar->isFocused(column));
    advance(199);
    EXPECT_EQ(navigator.routes().size(), 1);
    advance(1);
    EXPECT_EQ(topClass(), GetParam().searchClass);
    EXPECT_EQ(navigator.routes().size(), 2);
}

const auto skinName
    = [](const ::testing::TestParamInfo<SkinCase> &info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Skins, SkinSearchTest,
    ::testing::Values(varnelCase, olvaniCase, cadrixCase, drumelCase, nomixCase), skinName);
INSTANTIATE_TEST_SUITE_P(Skins, VarnelFamilySearchTest, ::testing::Values(varnelCase, olvaniCase), skinName);
