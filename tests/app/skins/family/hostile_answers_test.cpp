// The start page of each screen family against answers a broken or hostile
// catalogue gives: each ends in the family's message or panel, the keys still
// work, and nothing beyond the answer cap is waited for or held.
#include "corvane/BuildSettings.h"
#include "platform/HttpClient.h"
#include "skins/cadrix/Home.h"
#include "skins/common/PosterRow.h"
#include "skins/varnel/Home.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "ui/classic/Home.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"
#include "widget/MoviesWidget.h"

#include <QHash>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <memory>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

constexpr int answerMs = 30000;
constexpr qint64 cap = HttpClient::maxAnswerBytes;
// The homes' carousels turn every 4 s.
constexpr int carouselTurnMs = 4000;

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

    // Home slides, one for each picture path on the fixture server, as JSON objects.
    QByteArray slidesShowing(const QList<QByteArray> &pictures)
    {
        QByteArray slides;
        for (int i = 0; i < pictures.size(); ++i) {
            const QByteArray id = QByteArray::number(i + 1);
            if (i > 0)
                slides += ',';
            slides += R"({"id":)" + id + R"(,"title":"S)" + id + R"(","image":")"
                + server.url(QString::fromLatin1(pictures[i])).toEncoded() + R"(","poster":{"id":)" + id
                + R"(,"title":"T)" + id + R"(","image":"","sources":[]}})";
        }
        return slides;
    }

    // How many requests the server saw for this path.
    int requestsFor(const QByteArray &path)
    {
        int count = 0;
        for (const auto &request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // Every picture of the home, the carousel's pages and the backdrop
    // showing the slide among them, has come or failed, and no picture is
    // being asked for again.
    static bool settledPictures(QWidget *home)
    {
        const QList<NetworkImageView *> views = home->findChildren<NetworkImageView *>();
        return ImageLoader::shared()->requestsRunning() == 0
            && std::none_of(views.begin(), views.end(), [](const NetworkImageView *view) {
                   return view->state() == NetworkImageView::State::Loading;
               });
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

// Slide pictures that fail (not found, or redirected round in a loop) are
// asked for once while the home lives, however often the carousel turns and
// builds their pages anew; a new home asks again.
TEST_P(HostileAnswersTest, AFailingSlidePictureIsAskedForOnceWhileItsHomeLives)
{
    server.route(
        "/broken/loop.png", FixtureResponse::text("", 302).withHeader("Location", "/broken/loop.png"));
    const QList<QByteArray> pictures = { "/broken/missing.png", "/broken/loop.png", "/broken/missing.png" };
    const QByteArray slides = slidesShowing(pictures);
    const QByteArray genre = genreOf(1);
    server.route(firstPath(), FixtureResponse::json(R"({"slides":[)" + slides + "]," + genre.mid(1)));

    QWidget *home = open();
    ASSERT_FALSE(GetParam().panelShown(home));
    auto *carousel = home->findChild<Carousel *>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->count(), pictures.size());
    ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    // Once round, so that every slide has been built.
    for (int turn = 0; turn < pictures.size(); ++turn) {
        advance(carouselTurnMs);
        ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    }
    const int loop = requestsFor("/broken/loop.png");
    EXPECT_EQ(requestsFor("/broken/missing.png"), 1);
    EXPECT_GE(loop, 1);
    // Twice round more: each page is built anew, its picture not fetched.
    const double start = carousel->position();
    for (int turn = 0; turn < 2 * pictures.size(); ++turn) {
        advance(carouselTurnMs);
        ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    }
    EXPECT_GE(carousel->position() - start, 2 * pictures.size() - 1);
    EXPECT_EQ(requestsFor("/broken/missing.png"), 1);
    EXPECT_EQ(requestsFor("/broken/loop.png"), loop);

    expectBackWorks();
    home = open();
    carousel = home->findChild<Carousel *>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    for (int turn = 0; turn < pictures.size(); ++turn) {
        advance(carouselTurnMs);
        ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    }
    EXPECT_EQ(requestsFor("/broken/missing.png"), 2);
}

// A slide picture that failed in a way that may pass (the server busy) is
// asked for again 30 s after its failure, then 60 s after the next, however
// often the carousel builds its page anew, and the slide shows it once the
// server has it; one not found is not asked for again while the home lives.
TEST_P(HostileAnswersTest, ASlidePictureThatMayPassIsAskedForAgainAfterGrowingWaits)
{
    const FixtureResponse picture = FixtureResponse::png(QImage(64, 36, QImage::Format_RGB32));
    auto busy = std::make_shared<std::atomic<bool>>(true);
    server.routeHandler("/flaky/busy.png", [busy, picture](const test::FixtureRequest &) {
        return *busy ? FixtureResponse::text("busy", 503) : picture;
    });
    const QList<QByteArray> pictures = { "/broken/missing.png", "/flaky/busy.png", "/broken/missing.png" };
    const QByteArray slides = slidesShowing(pictures);
    server.route(firstPath(), FixtureResponse::json(R"({"slides":[)" + slides + "]," + genreOf(1).mid(1)));
    // What the views of the slide's picture show: the picture or the error mark.
    const QUrl busyUrl = server.url("/flaky/busy.png");
    const auto busyShown = [&](QWidget *home, NetworkImageView::State state) {
        const QList<NetworkImageView *> views = home->findChildren<NetworkImageView *>();
        bool any = false;
        for (const NetworkImageView *view : views) {
            if (view->url() != busyUrl)
                continue;
            if (view->state() != state)
                return false;
            any = true;
        }
        return any;
    };

    QWidget *home = open();
    ASSERT_FALSE(GetParam().panelShown(home));
    ASSERT_NE(home->findChild<Carousel *>(), nullptr);
    ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    // Every slide is built in the first round, the busy one failing by 8 s;
    // its next request is due 30 s after its failure, the one after 60 s
    // after the second failure, while its page comes round every 12 s.
    int elapsed = 0;
    bool busySeenFailing = false;
    const auto turnUntil = [&](int until) {
        for (; elapsed < until; elapsed += carouselTurnMs) {
            advance(carouselTurnMs);
            ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
            busySeenFailing = busySeenFailing || busyShown(home, NetworkImageView::State::Failed);
        }
    };
    turnUntil(28000);
    EXPECT_TRUE(busySeenFailing);
    EXPECT_EQ(requestsFor("/flaky/busy.png"), 1);
    EXPECT_EQ(requestsFor("/broken/missing.png"), 1);
    turnUntil(56000);
    EXPECT_EQ(requestsFor("/flaky/busy.png"), 2);

    *busy = false;
    turnUntil(104000);
    EXPECT_EQ(requestsFor("/flaky/busy.png"), 3);
    EXPECT_EQ(requestsFor("/broken/missing.png"), 1);
    // The slide shows its picture when it comes round.
    for (int turn = 0; turn < pictures.size() && !busyShown(home, NetworkImageView::State::Loaded); ++turn)
        turnUntil(elapsed + carouselTurnMs);
    EXPECT_TRUE(busyShown(home, NetworkImageView::State::Loaded));
    EXPECT_EQ(requestsFor("/flaky/busy.png"), 3);

    expectBackWorks();
}

// The picture server down for a moment (503 for its first 12 s), the home
// left open with no key pressed: every picture it refused comes back by
// itself within a minute of the server answering, each asked for twice at
// most, however often the carousel turns.
TEST_P(HostileAnswersTest, PicturesRefusedForAMomentComeBackWithNoKeyPressed)
{
    demo.setPicturesDown(true);
    QWidget *home = open();
    ASSERT_FALSE(GetParam().panelShown(home));
    // Views with an address, and those of them showing their picture.
    const auto views = [&](bool onlyShown) {
        const QList<NetworkImageView *> all = home->findChildren<NetworkImageView *>();
        return std::count_if(all.begin(), all.end(), [onlyShown](const NetworkImageView *view) {
            return !view->url().isEmpty() && (!onlyShown || view->state() == NetworkImageView::State::Loaded);
        });
    };
    qint64 allShownAt = -1;
    const auto leaveOpen = [&](int from, int until) {
        for (int at = from; at < until; at += carouselTurnMs) {
            advance(carouselTurnMs);
            ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
            if (allShownAt < 0 && views(true) == views(false))
                allShownAt = clock.now();
        }
    };
    ASSERT_TRUE(waitFor([&] { return settledPictures(home); }));
    leaveOpen(0, 12000);
    // Every picture asked for so far was refused: none was running.
    demo.setPicturesDown(false);
    const qint64 answeringFrom = clock.now();
    // Requests for each picture, by path.
    const auto picturesAsked = [&] {
        QHash<QByteArray, int> asked;
        for (const auto &request : server.requests()) {
            if (request.path.startsWith("/images/"))
                ++asked[request.path];
        }
        return asked;
    };
    const QHash<QByteArray, int> refused = picturesAsked();
    ASSERT_FALSE(refused.isEmpty());

    leaveOpen(12000, 72000);
    const QHash<QByteArray, int> asked = picturesAsked();
    int askedAgain = 0;
    for (auto path = refused.cbegin(); path != refused.cend(); ++path)
        askedAgain += asked.value(path.key()) > path.value() ? 1 : 0;
    int requests = 0;
    for (const int count : asked)
        requests += count;
    const QString figures
        = QStringLiteral("%1 pictures refused, %2 asked again, %3 picture requests in all; %4 of %5 views "
                         "shown a minute after the server answered, all of them %6")
              .arg(refused.size())
              .arg(askedAgain)
              .arg(requests)
              .arg(views(true))
              .arg(views(false))
              .arg(allShownAt < 0 ? QStringLiteral("never")
                                  : QStringLiteral("%1 s after").arg((allShownAt - answeringFrom) / 1000));
    EXPECT_EQ(askedAgain, refused.size()) << figures.toStdString();
    EXPECT_TRUE(waitFor([&] { return views(true) == views(false); })) << figures.toStdString();
    for (auto path = asked.cbegin(); path != asked.cend(); ++path)
        EXPECT_LE(path.value(), 2) << path.key().constData();
    RecordProperty("figures", figures.toStdString());

    expectBackWorks();
}

} // namespace
