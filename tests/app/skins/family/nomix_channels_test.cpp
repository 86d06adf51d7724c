#include "corvane/BuildSettings.h"
#include "platform/HttpClient.h"
#include "platform/MyHttpOverrides.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/NavigationWidget.h"
#include "skins/nomix/Channels.h"
#include "skins/nomix/NomixValues.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/ScrollList.h"
#include "widget/CategoriesDialog.h"
#include "widget/ChannelWidget.h"
#include "widget/CountriesDialog.h"

#include <QThread>
#include <atomic>
#include <memory>

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

QByteArray channelsPath(const QByteArray &rest)
{
    return "/api/channel/by/filtres/tv/" + rest + build::apiKey + '/' + build::apiClientKey + '/';
}

QByteArray channels(int first, int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += QStringLiteral(R"({"id": %1, "title": "C%1", "image": "", "countries": [], "categories": [],
                                   "sources": []})")
                    .arg(first + i)
                    .toUtf8();
    }
    return json + "]";
}

class NomixChannelsTest : public test::ScreenTest
{
protected:
    nomix::Channels *open()
    {
        page = new nomix::Channels(nomix::values());
        push(page, "/live");
        advance(0);
        return page;
    }
    bool settled()
    {
        return waitFor([&] { return !page->isLoading(); }, answerMs);
    }
    QPair<int, int> at() const { return { page->posY(), page->posX() }; }

    nomix::Channels *page = nullptr;
};

TEST_F(NomixChannelsTest, StartsOnAllCategoriesAndCountriesAndPagesInLinesOfSix)
{
    open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(apiRequests().filter("/channel/").first(), "GET /channel/by/filtres/tv/0/0/0/created/");
    EXPECT_EQ(page->categoryText(), "All Categories");
    EXPECT_EQ(page->countryText(), "All countries");
    EXPECT_EQ(at(), qMakePair(-2, 4));
    // A first page of 18: lines of 6; the third line from the end asks for the next page.
    ASSERT_EQ(page->lineCounts(), QList<int>({ 6, 6, 6 }));
    press({ Qt::Key_Down, Qt::Key_Down });
    EXPECT_EQ(at(), qMakePair(0, 0));
    ASSERT_TRUE(waitFor([&] { return page->channels().size() > 18; }, answerMs));
    EXPECT_EQ(apiRequests().filter("/channel/").last(), "GET /channel/by/filtres/tv/0/0/1/created/");
    // Keys on the bar: Left stops at Home, Right at search.
    press(Qt::Key_Up, 2);
    press(Qt::Key_Left, 5);
    EXPECT_EQ(at(), qMakePair(-2, 1));
    press(Qt::Key_Right, 6);
    EXPECT_EQ(at(), qMakePair(-2, 5));
}

// The filter row stays clear of the navigation bar, which is drawn in front;
// on a tall window the region keeps half the height + 280.
TEST_F(NomixChannelsTest, TheFilterRowLiesBelowTheNavigationBarAtEverySize)
{
    open();
    ASSERT_TRUE(settled());
    press(Qt::Key_Down);
    ASSERT_EQ(at(), qMakePair(-1, 0));
    const auto *bar = page->findChild<cadrix::NavigationWidget *>();
    ASSERT_TRUE(bar);
    for (const QSize size : { QSize(1024, 640), QSize(1920, 1080) }) {
        navigator.resize(size);
        settle();
        for (const QWidget *box : { page->categoryBox(), page->countryBox() }) {
            const QRect onPage(box->mapTo(page, QPoint()), box->size());
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(onPage.intersects(bar->geometry())) << size.height();
            EXPECT_LE(onPage.bottom(), page->height()) << size.height();
        }
    }
    EXPECT_EQ(page->categoryBox()->mapTo(page, QPoint()).y(), 1080 - (540 + 280) + 7);
}

TEST_F(NomixChannelsTest, AShortLastLineAndTheOrderColumns)
{
    server.route(channelsPath("0/0/0/created/"), FixtureResponse::json("[]"));
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(page->isDataVisible());
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(page->selectedOrder(), 4);
    ASSERT_TRUE(settled());
    EXPECT_EQ(apiRequests().filter("/channel/").last(), "GET /channel/by/filtres/tv/0/0/0/rating/");
    EXPECT_EQ(page->lineCounts().last(), page->channels().size() % 6 ? page->channels().size() % 6 : 6);
}

TEST_F(NomixChannelsTest, ThePanelsChooseAndBackClosesThemFirst)
{
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(
        waitFor([&] { return page->categories().size() > 1 && page->countries().size() > 1; }, answerMs));
    press({ Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(page->isCategoriesPanelVisible());
    press({ Qt::Key_Down, Qt::Key_Left });
    EXPECT_EQ(page->focusedCategory(), 1);
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(page->isCategoriesPanelVisible());
    const qint64 category = page->categories().at(1).id.value();
    EXPECT_EQ(page->categoryText(), page->categories().at(1).title.value());
    EXPECT_EQ(apiRequests().filter("/channel/").last(),
        QStringLiteral("GET /channel/by/filtres/tv/%1/0/0/created/").arg(category));
    // The country panel: Back hides it and the page stays.
    press({ Qt::Key_Right, Qt::Key_Return });
    ASSERT_TRUE(page->isCountriesPanelVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(page->isCountriesPanelVisible());
    EXPECT_EQ(top(), page);
    press(Qt::Key_Escape);
    auto *home = screen<cadrix::Home>();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->color(), QColor(Qt::black));
}

// A key that cannot act changes nothing and writes one line; a key that acts writes none.
TEST_F(NomixChannelsTest, EveryKeyThatCannotActWritesALine)
{
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitFor([&] { return page->categories().size() > 1; }, answerMs));
    const int last = int(page->categories().size()) - 1;
    auto cannot = [&](Qt::Key key) {
        test::ConsoleCapture console;
        press(key);
        return console.lines().count("nothing to do");
    };
    EXPECT_EQ(cannot(Qt::Key_Select), 1); // "Live TV", this page
    EXPECT_EQ(cannot(Qt::Key_Down), 0);
    EXPECT_EQ(cannot(Qt::Key_Select), 0);
    ASSERT_TRUE(page->isCategoriesPanelVisible());
    EXPECT_EQ(cannot(Qt::Key_Up), 1); // the panel's first line
    EXPECT_EQ(page->focusedCategory(), 0);
    for (int line = 1; line <= last; ++line)
        EXPECT_EQ(cannot(Qt::Key_Down), 0) << line;
    EXPECT_EQ(cannot(Qt::Key_Down), 1); // its last line
    EXPECT_EQ(page->focusedCategory(), last);
    EXPECT_EQ(cannot(Qt::Key_Left), 1);
    EXPECT_TRUE(page->isCategoriesPanelVisible());
}

TEST_F(NomixChannelsTest, TryAgainOnlyRetries)
{
    server.route(channelsPath("0/0/0/created/"), FixtureResponse::text("down", 500));
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(page->isTryAgainVisible());
    press({ Qt::Key_Down, Qt::Key_Right });
    EXPECT_EQ(at(), qMakePair(-1, 4));
    const int before = int(apiRequests().filter("/channel/").size());
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(apiRequests().filter("/channel/").size(), before + 1);
    EXPECT_FALSE(page->isCategoriesPanelVisible());
}

// A next page that fills a short last line joins the lines in place: the
// position in the grid and the lit card stay, and nothing is made again.
TEST_F(NomixChannelsTest, ANextPageFillsTheShortLineWithoutMovingTheCursorOrTheScroll)
{
    // 16 channels: lines of 6, 6 and 4. The next page is held until the cursor has gone down.
    std::atomic<bool> release { false };
    server.route(channelsPath("0/0/0/created/"), FixtureResponse::json(channels(1, 16)));
    server.routeHandler(channelsPath("0/0/1/created/"), [&release](const FixtureRequest &) {
        for (int waited = 0; !release && waited < 10000; waited += 5)
            QThread::msleep(5);
        return FixtureResponse::json(channels(17, 8));
    });
    server.route(channelsPath("0/0/2/created/"), FixtureResponse::json("[]"));
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(page->lineCounts(), QList<int>({ 6, 6, 4 }));
    // Onto line 0 (the third line from the end: the next page is asked for), then down to the short line.
    press({ Qt::Key_Down, Qt::Key_Down });
    press(Qt::Key_Right, 5);
    press({ Qt::Key_Down, Qt::Key_Down });
    EXPECT_EQ(at(), qMakePair(2, 3)); // the column is lowered to the short line's last card
    ScrollList *lines = page->linesList();
    ASSERT_TRUE(waitFor([&] { return !lines->isScrolling(); }));
    const double offset = lines->offset();
    EXPECT_GT(offset, 0.0);
    classic::ChannelWidget *lit = page->card(2, 3);
    ASSERT_TRUE(lit);
    EXPECT_TRUE(lit->isFocused());

    release = true;
    ASSERT_TRUE(waitFor([&] { return page->channels().size() == 24; }, answerMs));
    EXPECT_EQ(page->lineCounts(), QList<int>({ 6, 6, 6, 6 }));
    EXPECT_EQ(page->card(2, 3), lit);
    EXPECT_TRUE(lit->isFocused());
    EXPECT_FALSE(page->card(2, 4)->isFocused());
    EXPECT_EQ(lines->offset(), offset);
    // The filled line answers the keys at once.
    press(Qt::Key_Right, 3);
    EXPECT_EQ(at(), qMakePair(2, 5));
    EXPECT_TRUE(page->card(2, 5)->isFocused());
}

// A new first page starts the lines from the top, wherever the old ones were scrolled to.
TEST_F(NomixChannelsTest, AFilterChosenAfterScrollingDownShowsItsChannelsFromTheTop)
{
    server.route(channelsPath("0/0/0/created/"), FixtureResponse::json(channels(1, 16)));
    server.route(channelsPath("0/0/1/created/"), FixtureResponse::json("[]"));
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitFor([&] { return page->categories().size() > 1; }, answerMs));
    press(Qt::Key_Down, 4);
    ASSERT_EQ(at(), qMakePair(2, 0));
    ScrollList *lines = page->linesList();
    ASSERT_TRUE(waitFor([&] { return !lines->isScrolling(); }));
    ASSERT_GT(lines->offset(), 0.0);

    const qint64 category = page->categories().at(1).id.value();
    server.route(channelsPath(QByteArray::number(category) + "/0/0/created/"),
        FixtureResponse::json(channels(100, 3)));
    press(Qt::Key_Up, 3);
    press({ Qt::Key_Return, Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(settled());
    ASSERT_EQ(page->lineCounts(), QList<int>({ 3 }));
    EXPECT_EQ(lines->offset(), 0.0);
    const classic::ChannelWidget *first = page->card(0, 0);
    ASSERT_TRUE(first);
    const QPoint drawn = first->mapTo(lines, QPoint());
    EXPECT_GE(drawn.y(), 0);
    EXPECT_LT(drawn.y(), lines->height());
}

// Counts the REST client's transfers as they start and end: a client goes
// only after its answer was handed to the page, so once every transfer not
// held at the server has ended, every released answer has reached the page.
class TransferCount : public MyHttpOverrides
{
public:
    struct Counts
    {
        int started = 0;
        int ended = 0;
    };

    HttpClient *createHttpClient(QObject *parent = nullptr) const override
    {
        HttpClient *client = MyHttpOverrides::createHttpClient(parent);
        ++counts->started;
        QObject::connect(client, &QObject::destroyed, [counts = counts] { ++counts->ended; });
        return client;
    }

    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};

// Every channel request after the first page waits at the server until the
// test lets it go: the n-th of them (from 1) answers n channels numbered from
// 100 n.
class NomixChannelsHeldTest : public NomixChannelsTest
{
protected:
    NomixChannelsHeldTest() { MyHttpOverrides::install(transfers); }
    ~NomixChannelsHeldTest() override
    {
        // Nothing may wait at the server past the test.
        for (int n = 1; n <= *asked; ++n)
            server.release(gate(n));
        MyHttpOverrides::install(std::make_shared<MyHttpOverrides>());
    }

    static QByteArray gate(int n) { return "answer-" + QByteArray::number(n); }

    void openAndHold()
    {
        open();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(
            waitFor([&] { return page->categories().size() > 2 && page->countries().size() > 2; }, answerMs));
        server.routeHandler("/api/channel/by/filtres/tv/", [asked = asked](const FixtureRequest &) {
            const int n = ++*asked;
            return FixtureResponse::json(channels(100 * n, n)).withHoldAfter(0, gate(n));
        });
        before = int(apiRequests().filter("/channel/").size());
    }
    // Select, then wait until its request has reached the server, so that the
    // server numbers the requests in the order the page sent them.
    void selectAndWaitForRequest()
    {
        const int n = *asked + 1;
        press(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return *asked == n; }, answerMs)) << "request " << n;
    }
    QStringList heldRequests() const { return apiRequests().filter("/channel/").mid(before); }
    // Lets the n-th held answer go and waits until the page has had it.
    void release(int n)
    {
        server.release(gate(n));
        ++released;
        const auto &counts = *transfers->counts;
        ASSERT_TRUE(waitFor([&] { return counts.ended == counts.started - (*asked - released); }, answerMs));
    }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const Channel &channel : page->channels())
            ids.append(channel.id.value_or(-1));
        return ids;
    }

    std::shared_ptr<TransferCount> transfers = std::make_shared<TransferCount>();
    std::shared_ptr<std::atomic<int>> asked = std::make_shared<std::atomic<int>>(0);
    int released = 0;
    int before = 0;
};

// Select again on an order while its list loads asks again; whatever the
// order the answers come back in, only the newest request's channels show.
TEST_F(NomixChannelsHeldTest, SelectOnAnOrderWhileItsListLoadsAsksAgainAndOnlyTheNewestAnswerShows)
{
    ASSERT_NO_FATAL_FAILURE(openAndHold());
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right });
    ASSERT_EQ(at(), qMakePair(-1, 3));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NO_FATAL_FAILURE(selectAndWaitForRequest());
        ASSERT_TRUE(page->isLoading());
        EXPECT_EQ(page->selectedOrder(), 3);
    }
    EXPECT_EQ(heldRequests(), QStringList(3, QStringLiteral("GET /channel/by/filtres/tv/0/0/0/views/")));
    // The oldest comes back while the newest is still on its way: the page keeps loading.
    ASSERT_NO_FATAL_FAILURE(release(1));
    EXPECT_TRUE(page->isLoading());
    EXPECT_FALSE(page->isDataVisible());
    EXPECT_TRUE(page->channels().isEmpty());
    ASSERT_NO_FATAL_FAILURE(release(3));
    ASSERT_TRUE(page->isDataVisible());
    EXPECT_EQ(shownIds(), QList<qint64>({ 300, 301, 302 }));
    // An older one after the newest changes nothing.
    ASSERT_NO_FATAL_FAILURE(release(2));
    EXPECT_TRUE(page->isDataVisible());
    EXPECT_EQ(shownIds(), QList<qint64>({ 300, 301, 302 }));
    EXPECT_EQ(page->lineCounts(), QList<int>({ 3 }));
    EXPECT_EQ(at(), qMakePair(-1, 3));
}

// Right after a category or a country is chosen, while its list loads,
// Select on its drop-down opens the panel again and a tapped line asks for
// its own list; the answer for the filter chosen first, coming back last, is
// dropped.
TEST_F(NomixChannelsHeldTest, SelectOnADropDownWhileItsListLoadsOpensThePanelAgain)
{
    ASSERT_NO_FATAL_FAILURE(openAndHold());
    press(Qt::Key_Down);
    auto *categories = page->findChild<classic::CategoriesDialog *>();
    auto *countries = page->findChild<classic::CountriesDialog *>();
    ASSERT_TRUE(categories && countries);
    const auto categoryId = [&](int i) { return page->categories().at(i).id.value(); };
    const auto countryId = [&](int i) { return page->countries().at(i).id.value(); };
    const auto path = [](qint64 category, qint64 country) {
        return QStringLiteral("GET /channel/by/filtres/tv/%1/%2/0/created/").arg(category).arg(country);
    };
    struct Case
    {
        const char *what;
        int column;
        std::function<bool()> panelShown;
        std::function<QWidget *(int)> line;
        std::function<QString()> shownTitle;
        std::function<QString(int)> title;
        std::function<QString(int)> request; // for the entry at an index
    };
    const Case cases[] = {
        { "category", 0, [&] { return page->isCategoriesPanelVisible(); },
            [&](int i) { return categories->entryLine(i); }, [&] { return page->categoryText(); },
            [&](int i) { return page->categories().at(i).title.value(); },
            [&](int i) { return path(categoryId(i), 0); } },
        // The category chosen above stays in force.
        { "country", 1, [&] { return page->isCountriesPanelVisible(); },
            [&](int i) { return countries->entryLine(i); }, [&] { return page->countryText(); },
            [&](int i) { return page->countries().at(i).title.value(); },
            [&](int i) { return path(categoryId(2), countryId(i)); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.column == 1)
            press(Qt::Key_Right);
        ASSERT_EQ(at(), qMakePair(-1, c.column));
        press(Qt::Key_Return);
        ASSERT_TRUE(c.panelShown());
        press(Qt::Key_Down);
        ASSERT_NO_FATAL_FAILURE(selectAndWaitForRequest());
        const int older = *asked;
        EXPECT_FALSE(c.panelShown());
        ASSERT_TRUE(page->isLoading());
        // Before the answer: the panel opens again, and a tapped line is applied 200 ms later.
        press(Qt::Key_Return);
        ASSERT_TRUE(c.panelShown());
        ASSERT_TRUE(c.line(2));
        click(c.line(2));
        advance(200);
        EXPECT_FALSE(c.panelShown());
        ASSERT_TRUE(waitFor([&] { return *asked == older + 1; }, answerMs));
        EXPECT_EQ(heldRequests().mid(older - 1), QStringList({ c.request(1), c.request(2) }));
        ASSERT_NO_FATAL_FAILURE(release(older + 1));
        ASSERT_TRUE(page->isDataVisible());
        const QList<qint64> newest = shownIds();
        ASSERT_EQ(newest.size(), older + 1);
        EXPECT_EQ(newest.first(), 100 * (older + 1));
        EXPECT_EQ(c.shownTitle(), c.title(2));
        ASSERT_NO_FATAL_FAILURE(release(older));
        EXPECT_TRUE(page->isDataVisible());
        EXPECT_EQ(shownIds(), newest);
        EXPECT_EQ(c.shownTitle(), c.title(2));
    }
}

} // namespace
