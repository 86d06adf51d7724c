// The start page of each screen family against answers a broken or hostile
// catalogue gives: each ends in the family's message or panel, the keys still
// work, and nothing beyond the answer cap is waited for or held.
#include "corvane/BuildSettings.h"
#include "platform/HttpClient.h"
#include "skins/cadrix/Home.h"
#include "skins/common/PosterRow.h"
#include "skins/varnel/Home.h"
#include "support/ScreenTest.h"
#include "toolkit/ScrollList.h"
#include "ui/classic/Home.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"
#include "widget/MoviesWidget.h"

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

constexpr int answerMs = 30000;
constexpr qint64 cap = HttpClient::maxAnswerBytes;

QByteArray firstPath()
{
    return QByteArray("/api/first/") + build::apiKey + '/' + build::apiClientKey + '/';
}

// One genre of `count` posters, the first of them titled.
QByteArray genreOf(int count)
{
    QByteArray posters;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            posters += ',';
        posters += R"({"id":)" + QByteArray::number(i + 1) + R"(,"title":"P)" + QByteArray::number(i)
            + R"(","image":"","sources":[]})";
    }
    return R"({"genres":[{"id":1,"title":"All","posters":[)" + posters + "]}]}";
}

// What each family shows and how its rows are reached.
struct Family
{
    const char *name;
    std::function<QWidget *()> make;
    std::function<bool(QWidget *)> settled; // data or panel shown
    std::function<bool(QWidget *)> panelShown;
    std::function<int(QWidget *)> rowCount;
    std::function<int(QWidget *)> madeCards; // cards made in the first row
    std::function<int(QWidget *)> rowLength; // posters of the first row
    bool keepsGoodElements; // a bad element is left out rather than refusing the page
};

const QList<Family> &families()
{
    static const QList<Family> list = {
        { "classic", [] { return new classic::Home(QColor(0x20, 0x30, 0x40)); },
            [](QWidget *w) {
                auto *home = static_cast<classic::Home *>(w);
                return home->isDataShown() || home->isError();
            },
            [](QWidget *w) { return static_cast<classic::Home *>(w)->isError(); },
            [](QWidget *w) { return static_cast<classic::Home *>(w)->rowCount(); },
            [](QWidget *w) {
                auto *row = static_cast<classic::MoviesWidget *>(static_cast<classic::Home *>(w)->row(0));
                int made = 0;
                for (int i = 0; i < row->count(); ++i)
                    made += row->card(i) != nullptr;
                return made;
            },
            [](QWidget *w) {
                return static_cast<classic::MoviesWidget *>(static_cast<classic::Home *>(w)->row(0))->count();
            },
            true },
        { "Varnel", [] { return new varnel::Home(QColor(0xFF112233)); },
            [](QWidget *w) {
                auto *home = static_cast<varnel::Home *>(w);
                return home->isDataShown() || home->isTryAgainShown();
            },
            [](QWidget *w) { return static_cast<varnel::Home *>(w)->isTryAgainShown(); },
            [](QWidget *w) { return static_cast<varnel::Home *>(w)->cursor().rowCount(); },
            [](QWidget *w) {
                ScrollList *list = static_cast<varnel::Home *>(w)->posterRow(0)->list();
                int made = 0;
                for (int i = 0; i < list->count(); ++i)
                    made += list->item(i) != nullptr;
                return made;
            },
            [](QWidget *w) { return int(static_cast<varnel::Home *>(w)->posterRow(0)->posters().size()); },
            false },
        { "Cadrix", [] { return new cadrix::Home(QColor(Qt::red)); },
            [](QWidget *w) {
                auto *home = static_cast<cadrix::Home *>(w);
                return home->isDataVisible() || home->isTryAgainVisible();
            },
            [](QWidget *w) { return static_cast<cadrix::Home *>(w)->isTryAgainVisible(); },
            [](QWidget *w) { return int(static_cast<cadrix::Home *>(w)->rowWidgets().size()); },
            [](QWidget *w) {
                auto *row
                    = static_cast<skins::PosterRow *>(static_cast<cadrix::Home *>(w)->rowWidgets().first());
                int made = 0;
                for (int i = 0; i < row->list()->count(); ++i)
                    made += row->list()->item(i) != nullptr;
                return made;
            },
            [](QWidget *w) {
                return int(
                    static_cast<skins::PosterRow *>(static_cast<cadrix::Home *>(w)->rowWidgets().first())
                        ->posters()
                        .size());
            },
            false },
    };
    return list;
}

class HostileAnswersTest : public test::ScreenTest, public ::testing::WithParamInterface<Family>
{
protected:
    HostileAnswersTest()
    {
        ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
    }

    QWidget *open()
    {
        QWidget *home = GetParam().make();
        push(home, "/home-under-test");
        advance(0);
        EXPECT_TRUE(waitFor([&] { return GetParam().settled(home); }, answerMs));
        return home;
    }

    // Back still leaves the page: the keys were never held.
    void expectBackWorks()
    {
        press(Qt::Key_Escape);
        auto *launcher = screen<AndroidTVLauncher2>();
        ASSERT_NE(launcher, nullptr);
        // Let the launcher's own requests finish before the fixture goes.
        advance(0);
        EXPECT_TRUE(waitFor([&] { return !launcher->cards().isEmpty(); }, answerMs));
    }
};

std::string familyName(const ::testing::TestParamInfo<Family> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Families, HostileAnswersTest, ::testing::ValuesIn(families()), familyName);

TEST_P(HostileAnswersTest, HostileStartPagesEndInThePanelAndTheKeysStillWork)
{
    // Over the cap, the answer stalls right after: only stopping at the cap
    // ends the load before the client's own time limit.
    const QByteArray huge = "{\"genres\":[" + QByteArray(cap + 1024 * 1024, ' ') + "]}";
    QByteArray deep = "{\"genres\":";
    deep += QByteArray(100000, '[') + QByteArray(100000, ']') + '}';
    struct Case
    {
        const char *name;
        FixtureResponse answer;
        bool panelEvenWhereGoodElementsAreKept;
    };
    const QList<Case> cases = {
        { "announced over the cap", FixtureResponse::partial(huge, 1000).withContentType("application/json"),
            true },
        { "chunked over the cap", FixtureResponse::partial(huge, cap + 256 * 1024).withChunkedBody(), true },
        { "nested too deep", FixtureResponse::json(deep), true },
        { "not an object", FixtureResponse::json("[1, 2, 3]"), true },
        { "null", FixtureResponse::json("null"), true },
        { "wrong types inside",
            FixtureResponse::json(
                R"({"slides": 7, "channels": [null], "genres": [{"id": "1", "posters": [{"id": 1,
                "sources": []}]}, {"id": 2, "title": "Kept", "posters": [{"id": 2, "title": "x", "sources": []}]}]})"),
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(firstPath(), c.answer);
        QWidget *home = open();
        ASSERT_TRUE(GetParam().settled(home));
        if (c.panelEvenWhereGoodElementsAreKept || !GetParam().keepsGoodElements) {
            EXPECT_TRUE(GetParam().panelShown(home));
        } else {
            // The family that keeps what decodes shows the one good genre.
            EXPECT_FALSE(GetParam().panelShown(home));
            EXPECT_EQ(GetParam().rowCount(home), 1);
        }
        expectBackWorks();
        navigator.pop();
        settle();
    }
}

TEST_P(HostileAnswersTest, AGenreOfThousandsMakesOnlyTheCardsInView)
{
    server.route(firstPath(), FixtureResponse::json(genreOf(5000)));
    QWidget *home = open();
    ASSERT_FALSE(GetParam().panelShown(home));
    ASSERT_EQ(GetParam().rowLength(home), 5000);
    EXPECT_GT(GetParam().madeCards(home), 0);
    EXPECT_LT(GetParam().madeCards(home), 60);
    expectBackWorks();
}

} // namespace
