// A catalogue server that sends its answer a byte at a time: every page ends
// in its try-again panel when the answer's time limit, counted from the
// request, runs out, with the console line of a refused answer.
#include "corvane/BuildSettings.h"
#include "platform/MyHttpOverrides.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "skins/varnel/Home.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"

#include <memory>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

// Stands in for the 60 s of the program; the dripped answers would take minutes.
constexpr int limitMs = 1500;
constexpr int answerMs = 30000;

QByteArray apiPath(const QByteArray &endpoint)
{
    return "/api" + endpoint + build::apiKey + '/' + build::apiClientKey + '/';
}

struct Page
{
    const char *name;
    QByteArray endpoint;
    std::function<QWidget *()> make;
    std::function<bool(QWidget *)> dataShown;
    std::function<bool(QWidget *)> panelShown;
};

const QList<Page> &pages()
{
    static const QList<Page> list = {
        { "VarnelHome", "/first/", [] { return new varnel::Home(QColor(0xFF112233)); },
            [](QWidget *w) { return static_cast<varnel::Home *>(w)->isDataShown(); },
            [](QWidget *w) { return static_cast<varnel::Home *>(w)->isTryAgainShown(); } },
        { "CadrixHome", "/first/", [] { return new cadrix::Home(QColor(Qt::red)); },
            [](QWidget *w) { return static_cast<cadrix::Home *>(w)->isDataVisible(); },
            [](QWidget *w) { return static_cast<cadrix::Home *>(w)->isTryAgainVisible(); } },
        { "CadrixMoviesGrid", "/movie/by/filtres/0/created/0/",
            [] { return new cadrix::Movies(QColor(Qt::red)); },
            [](QWidget *w) { return static_cast<cadrix::Movies *>(w)->isDataVisible(); },
            [](QWidget *w) { return static_cast<cadrix::Movies *>(w)->isTryAgainVisible(); } },
    };
    return list;
}

class SlowAnswersTest : public test::ScreenTest, public ::testing::WithParamInterface<Page>
{
protected:
    SlowAnswersTest()
    {
        MyHttpOverrides::install(std::make_shared<MyHttpOverrides>(limitMs));
        // Back on a home opens the launcher.
        ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
    }
    ~SlowAnswersTest() override { MyHttpOverrides::install(std::make_shared<MyHttpOverrides>()); }
};

std::string pageName(const ::testing::TestParamInfo<Page> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, SlowAnswersTest, ::testing::ValuesIn(pages()), pageName);

TEST_P(SlowAnswersTest, AnAnswerStillDrippingAtTheLimitEndsInThePanel)
{
    const Page &page = GetParam();
    // A byte every 100 ms: minutes for the whole answer.
    const QByteArray body = page.endpoint == "/first/" ? R"({"genres":[)" + QByteArray(4000, ' ') + "]}"
                                                       : "[" + QByteArray(4000, ' ') + "]";
    server.route(apiPath(page.endpoint), FixtureResponse::json(body).withDrip(1, 100));
    test::ConsoleCapture console;
    QWidget *screen = page.make();
    push(screen, "/page");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return page.panelShown(screen); }, answerMs));
    EXPECT_FALSE(page.dataShown(screen));
    EXPECT_TRUE(console.lines().contains(QStringLiteral("HTTP request failed: TimeoutError")))
        << console.lines().join(QLatin1Char('\n')).toStdString();
}

// Back on a page whose answer still drips ends that transfer then and there,
// at every visit, rather than leaving it open until its time limit.
TEST_P(SlowAnswersTest, LeavingThePageEndsItsDrippingAnswer)
{
    // The program's own limit: only the page going can end the answer in time.
    MyHttpOverrides::install(std::make_shared<MyHttpOverrides>());
    const Page &page = GetParam();
    server.route(
        apiPath(page.endpoint), FixtureResponse::json("[" + QByteArray(4000, ' ') + "]").withDrip(1, 100));
    const auto asked = [&] {
        int count = 0;
        for (const auto &request : server.requests())
            count += request.path == apiPath(page.endpoint) ? 1 : 0;
        return count;
    };
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        push(page.make(), "/page");
        advance(0);
        ASSERT_TRUE(waitFor([&] { return asked() == visit; }));
        press(Qt::Key_Escape);
        ASSERT_FALSE(routeNames().contains(QStringLiteral("/page")));
        settle();
        ASSERT_TRUE(waitFor([&] { return server.answersLeftUnfinished() == visit; }));
    }
}

} // namespace
