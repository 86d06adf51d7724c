/*
 * Drives one full movie detail screen with key presses and taps, and checks its cursor, the
 * screens it opens and the requests that reach a fixture server. Each test opens a title, which
 * starts one load for the cast and one for the related titles, then moves a cursor whose row 0 is
 * the buttons, row 1 the cast and row 2 the related titles. The cursor outlives the screens opened
 * above it, so a test that reuses the screen must bring it back first. Time is stepped by hand:
 * routes are read after an advance or settle, and server traffic is awaited.
 */
#include "SkinScreenTest.h"
#include "demo-service/DemoCatalogue.h"
#include "platform/CredentialStore.h"
#include "platform/SessionKeys.h"
#include "skins/varnel/Movie.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/UrlCatcher.h"
#include "toolkit/ScrollList.h"
#include "toolkit/StarRatingBar.h"
#include "ui/home/ClassicScreens.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButton.h"
#include "ui/review/ReviewAdd.h"
#include "widget/CardBase.h"
#include "widget/MoviesWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// The Varnel full movie detail over a start screen, against the demo
// catalogue, with the screens it opens as the program installs them.
class VarnelMovieTest : public SkinScreenTest
{
protected:
    // The plain start widget becomes the bottom route. Tests pop back to it between screens, and
    // the last one checks that Back removes it too.
    void SetUp() override
    {
        ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
        auto *start = new QWidget;
        start->setObjectName("start");
        push(start, "start");
        settle();
    }
    // The sign-in test leaves entries in the shared credential store. Removal runs as queued jobs,
    // so the teardown waits for the queue to empty; otherwise a late job could reach into the next
    // test.
    void TearDown() override
    {
        CredentialStore::instance().remove(SessionKeys::tokenUser);
        CredentialStore::instance().remove(SessionKeys::saltUser);
        waitUntil([] { return CredentialStore::instance().pendingJobs() == 0; }, 30000);
    }

    // A title of the demo catalogue by id (its search answers every title for "").
    Poster demoPoster(int id)
    {
        const QJsonArray all = QJsonDocument::fromJson(demo.catalogue().get({ "search", "" }).body)
                                   .object()["posters"]
                                   .toArray();
        for (const QJsonValue &value : all) {
            // toInt() gives 0 for an absent or non-numeric id, so such an entry matches only a
            // search for 0.
            if (value.toObject()["id"].toInt() == id)
                return Poster::fromJson(value).value();
        }
        // ADD_FAILURE marks the test as failed but does not stop it, and a fatal assertion cannot
        // be used in a function that returns a value. The caller therefore goes on with an empty
        // Poster.
        ADD_FAILURE() << "no demo title " << id;
        return Poster();
    }
    // Returns while the loads are still under way. A test that reads the cast or the related
    // titles has to assert loaded() first.
    varnel::Movie *open(const Poster &poster, const QColor &colour = Qt::darkCyan)
    {
        auto *movie = new varnel::Movie(colour, poster);
        push(movie);
        advance(0); // the screen's start: both loads go out
        return movie;
    }
    // True once both loads have ended, whether well or badly: the failure test passes through here
    // as well. It says nothing about how many entries arrived.
    bool loaded(const varnel::Movie *movie)
    {
        return waitFor([&] { return !movie->isCastLoading() && !movie->isRelatedLoading(); });
    }
    // Pops everything above `screen`.
    void backTo(QWidget *screen)
    {
        // Routes are matched by screen pointer, not by name, because two routes can carry the same
        // name when one detail opens another.
        navigator.popUntil([screen](const Route *route) { return route->screen() == screen; });
        settle();
    }
    // Drops the lowest `depth` names. With the start and the movie below, depth is 2 and only what
    // was opened above them remains.
    QStringList namesAbove(int depth) const { return routeNames().mid(depth); }
    // Index of the first series or the first film, -1 when the list has none. On the related row
    // the index is also the number of Right presses from column 0.
    int indexOf(const QList<Poster> &posters, bool serie) const
    {
        for (int i = 0; i < posters.size(); ++i) {
            if (posters[i].isSerie() == serie)
                return i;
        }
        return -1;
    }

    // Records the URLs handed out for opening, which is how the trailer is checked: it pushes no
    // route.
    UrlCatcher browser;
};

// A single screen serves all the cases. Each one rewinds the cursor, walks to its position,
// presses Return, checks route, request and browser, then pops back for the next.
TEST_F(VarnelMovieTest, EnterAtEachCursorPositionRunsItsOwnAction)
{
    const Poster poster = demoPoster(1); // comments, reviews, cast, sources and a trailer
    auto *movie = open(poster);
    ASSERT_TRUE(loaded(movie));
    // The cast case presses Right once and so needs an entry at index 1.
    ASSERT_GE(movie->cast().size(), 2);
    // The related titles come from a random listing, so the film and the series are looked up
    // instead of being expected at fixed places.
    const int relatedMovie = indexOf(movie->related(), false);
    const int relatedSerie = indexOf(movie->related(), true);
    ASSERT_GE(relatedMovie, 0);
    ASSERT_GE(relatedSerie, 0);
    const Poster nextMovie = movie->related()[relatedMovie];
    const Poster nextSerie = movie->related()[relatedSerie];
    const int actorId = int(movie->cast()[1].id.value_or(0));

    // `down` and `right` count key presses from row 0, column 0. An empty `opens` means that the
    // stack must stay as it was.
    struct Case
    {
        QString position;
        int down;
        int right;
        bool signedIn;
        QString opens; // the screen pushed, empty when none
        QString request; // what it asks for first, if anything
    };
    // The button row ends at column 5. Eight Rights reach it with the fifth press and the other
    // three change nothing, so that case expects the same screen and request as "reviews". The
    // review button appears twice because the signed-in flag decides between the login and the
    // form.
    const QList<Case> cases {
        { "Play movie", 0, 0, false, "corvane::VideoPlayer2", {} },
        { "Watch the trailer", 0, 1, false, {}, {} },
        { "personal list", 0, 2, false, "corvane::Login", {} },
        { "review, signed out", 0, 3, false, "corvane::Login", {} },
        { "review, signed in", 0, 3, true, "corvane::ReviewAdd", {} },
        { "comments", 0, 4, false, "corvane::Comments", "GET /comments/by/poster/1/" },
        { "reviews", 0, 5, false, "corvane::Reviews", "GET /reviews/by/poster/1/" },
        { "past the last position", 0, 8, false, "corvane::Reviews", "GET /reviews/by/poster/1/" },
        { "cast member", 1, 1, false, "corvane::classic::ActorDetail",
            QString("GET /movie/by/actor/%1/").arg(actorId) },
        { "related movie", 2, relatedMovie, false, "corvane::varnel::Movie",
            QString("GET /role/by/poster/%1/").arg(*nextMovie.id) },
        { "related series", 2, relatedSerie, false, "corvane::classic::Serie",
            QString("GET /season/by/serie/%1/").arg(*nextSerie.id) },
    };
    const int depth = int(routeNames().size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position.toStdString());
        // Written for every case, so the one signed-in case does not leak into those after it.
        preferences().setBool(SessionKeys::loggedUser, c.signedIn);
        browser.opened.clear();
        // Two presses are enough from row 2, the lowest. Up on row 0 also puts the column back to
        // 0, so the Rights of one case never add to those of the next.
        press(Qt::Key_Up, 2); // back to the button row, column 0
        press(Qt::Key_Down, c.down);
        press(Qt::Key_Right, c.right);
        EXPECT_EQ(movie->posY(), c.down);
        // Cleared after the cursor has arrived, so the log holds only what follows the Return.
        server.clearLog();
        press(Qt::Key_Return);
        advance(0); // the opened screen's start
        EXPECT_EQ(namesAbove(depth), c.opens.isEmpty() ? QStringList() : QStringList { c.opens });
        if (!c.request.isEmpty()) {
            // The request may reach the server later than the route is pushed, hence the wait. It
            // is accepted at any place among the requests.
            EXPECT_TRUE(waitFor([&] { return apiRequests().contains(c.request); }))
                << apiRequests().join(", ").toStdString();
        }
        // Only the trailer may hand out a URL, and exactly one; every other case must leave the
        // list empty.
        const bool trailer = c.position == "Watch the trailer";
        EXPECT_EQ(browser.opened, trailer ? QList<QUrl> { QUrl(*poster.trailer->url) } : QList<QUrl>());
        backTo(movie);
    }
    // The buttons light only at their own columns.
    press(Qt::Key_Up, 2);
    press(Qt::Key_Right);
    EXPECT_FALSE(movie->button(0)->isFocused());
    EXPECT_TRUE(movie->button(1)->isFocused());
    press(Qt::Key_Right);
    EXPECT_FALSE(movie->button(1)->isFocused());
}

// A tap and Return differ here: Return on a related film opens the Varnel detail, as the cursor
// test shows, while a tap opens the classic one.
TEST_F(VarnelMovieTest, ATapOnARelatedTitleOpensItsClassicDetail)
{
    auto *movie = open(demoPoster(1));
    ASSERT_TRUE(loaded(movie));
    const int relatedMovie = indexOf(movie->related(), false);
    ASSERT_NE(movie->relatedRow(), nullptr);
    click(movie->relatedRow()->card(relatedMovie));
    advance(250);
    EXPECT_EQ(routeNames().last(), "corvane::classic::Movie");
}

// Runs the whole path on one title: signed out, the button leads to the login; signed in, to the
// form. The second send relies on the server still knowing the first.
TEST_F(VarnelMovieTest, TheReviewActionSignsInFirstThenTheFormIsAcceptedOnceAndRefusedAfter)
{
    // Only the button row is used, so neither load is awaited.
    auto *movie = open(demoPoster(6));
    press(Qt::Key_Right, 3);
    press(Qt::Key_Return);
    advance(0);
    ASSERT_EQ(routeNames().last(), "corvane::Login");
    type("demo2026");
    press(Qt::Key_Return); // leaves the field for the send button
    press(Qt::Key_Return);
    // The login closes itself on success and uncovers the same movie screen.
    ASSERT_TRUE(waitFor([&] { return top() == movie; }));
    // Credential jobs can still be pending after the login has gone, so they are finished before
    // the form is opened.
    ASSERT_TRUE(waitUntil([] { return CredentialStore::instance().pendingJobs() == 0; }, 30000));
    // The column must have survived the login, because sendReview presses Return without moving
    // the cursor.
    EXPECT_EQ(movie->posX(), 3);

    // Opens the form from the current button, fills it in, sends it and waits for the outcome.
    // Returns null when no form came up, so callers assert before using the result.
    const auto sendReview = [&] {
        press(Qt::Key_Return);
        advance(0);
        auto *form = screen<ReviewAdd>();
        if (!form)
            return static_cast<ReviewAdd *>(nullptr);
        // Keys to the form itself: its text box takes the focus on the way down.
        for (Qt::Key key : { Qt::Key_Right, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Down,
                 Qt::Key_Down, Qt::Key_Return })
            QTest::keyClick(form, key); // four stars, then send
        settle();
        // Waiting for either outcome lets the refused send end as promptly as the accepted one.
        waitFor([&] { return form->successShown() || form->errorShown(); });
        return form;
    };
    ReviewAdd *form = sendReview();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->successShown());
    // Comparing the whole list, not just one entry, also proves that a single rating was posted.
    // The review field is empty because no text was typed, and the four stars arrive as 4.0.
    QList<QByteArray> posted;
    for (const FixtureRequest &request : server.requests()) {
        if (request.method == "POST" && request.path.startsWith("/api/rate/"))
            posted << request.body;
    }
    EXPECT_EQ(posted, QList<QByteArray> { "key=demo-token&user=7&poster=6&review=&value=4.0" });
    // The form has to be gone before the next Return, which is meant for the movie's button.
    advance(3000); // the form closes itself
    EXPECT_EQ(top(), movie);

    form = sendReview();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->errorShown());
    EXPECT_EQ(form->errorText(), "You have already reviewed this title.");
}

// Stalled answers hold the screen in its loading state; after that, each kind of failure must end
// in the same empty, usable rows.
TEST_F(VarnelMovieTest, CastAndRelatedShowPlaceholdersWhileLoadingAndStayEmptyWhenTheyFail)
{
    // Loading: the placeholders, and Right on either row goes nowhere.
    server.routePrefix("/api/role/by/poster/", FixtureResponse::stalled());
    server.routePrefix("/api/movie/random/", FixtureResponse::stalled());
    auto *waiting = open(demoPoster(1));
    // Both requests must have arrived before the checks, so that they see loads in progress and
    // not loads yet to start. The random path is matched by its beginning only.
    ASSERT_TRUE(waitFor([&] {
        const QStringList sent = apiRequests();
        return sent.contains("GET /role/by/poster/1/") && !sent.filter("GET /movie/random/").isEmpty();
    }));
    EXPECT_TRUE(waiting->castStrip()->isLoading());
    // The related row does not exist until its load ends. After a failure it exists and is empty,
    // as checked further down.
    EXPECT_EQ(waiting->relatedRow(), nullptr);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(waiting->posX(), 0);
    backTo(navigator.routes().first()->screen());

    // An HTTP error, an object in place of a list, a list of plain numbers, and a connection
    // closed without an answer.
    const struct
    {
        const char *name;
        FixtureResponse answer;
    } failures[] = {
        { "server error", FixtureResponse::text("down", 500) },
        { "not a list", FixtureResponse::json(R"({"code":200})") },
        { "not records", FixtureResponse::json("[1, 2]") },
        { "connection lost", FixtureResponse::dropped() },
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        // Set again for each failure: the newest answer for a prefix has to replace the stalled or
        // earlier one.
        server.routePrefix("/api/role/by/poster/", failure.answer);
        server.routePrefix("/api/movie/random/", failure.answer);
        auto *movie = open(demoPoster(1));
        ASSERT_TRUE(loaded(movie));
        EXPECT_EQ(movie->castStrip()->count(), 0);
        ASSERT_NE(movie->relatedRow(), nullptr);
        EXPECT_EQ(movie->relatedRow()->posters().size(), 0);
        // First the cast, then the related row. With no entries Right must not leave column 0, and
        // Return must open nothing.
        for (int row = 1; row <= 2; ++row) {
            press(Qt::Key_Down);
            press(Qt::Key_Right);
            EXPECT_EQ(movie->posX(), 0);
            press(Qt::Key_Return);
            advance(0);
            EXPECT_EQ(top(), movie);
        }
        backTo(navigator.routes().first()->screen());
    }
}

TEST_F(VarnelMovieTest, TheHeaderShowsTheTitlesOwnRatingAndLeavesAbsentValuesOut)
{
    // Only id, title and rating are set, so every other header value is absent.
    Poster poster;
    poster.id = 77;
    poster.title = "Paper Compass";
    poster.rating = 4.5;
    auto *movie = open(poster);
    const QList<StarRatingBar *> stars = movie->findChildren<StarRatingBar *>();
    ASSERT_EQ(stars.size(), 1);
    EXPECT_EQ(stars[0]->rating(), 4.5);
    QStringList texts;
    // Gathers the text of every label, so the test does not depend on where the header puts each
    // value.
    for (const QLabel *label : movie->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("4.5/5"));
    EXPECT_TRUE(texts.contains("PAPER COMPASS"));
    // No year, classification, duration or genres: the bullets alone.
    EXPECT_TRUE(texts.contains(" \u2022  \u2022  "));
    // An absent value must not be turned into the word "null".
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains("null")) << text.toStdString();
}

// Down at the related row's edge moves the cursor back to the first card
// and scrolls the row there too, so the lit card is never off screen.
TEST_F(VarnelMovieTest, DownOnTheRelatedRowScrollsItBackToItsFirstCard)
{
    auto *movie = open(demoPoster(1));
    ASSERT_TRUE(loaded(movie));
    // Nine Rights lead to index 9, which takes at least ten cards.
    ASSERT_GE(movie->related().size(), 10);
    press(Qt::Key_Down, 2);
    press(Qt::Key_Right, 9);
    ASSERT_EQ(movie->posX(), 9);
    ScrollList *row = movie->relatedRow()->list();
    // The row must first have scrolled away and come to rest; otherwise the offset of 0 at the end
    // would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !row->isScrolling() && row->offset() > 0; }));
    // Starts capturing after the earlier moves, so only the next Down is counted.
    ConsoleCapture console;
    press(Qt::Key_Down);
    EXPECT_EQ(movie->posY(), 2);
    EXPECT_EQ(movie->posX(), 0);
    EXPECT_EQ(console.lines().count("play sound"), 1);
    // The focus must move at once, while the scroll back is animated and awaited.
    EXPECT_TRUE(movie->relatedRow()->card(0)->isFocused());
    EXPECT_TRUE(waitFor([&] { return !row->isScrolling() && row->offset() == 0; }));
}

// Checks the limits of the cursor first, then Back from a detail opened on top of another.
TEST_F(VarnelMovieTest, UpAndDownStopAtTheEdgesAndBackLeavesForTheMoviesGridAlone)
{
    auto *movie = open(demoPoster(1), QColor(0xFF3366CC));
    ASSERT_TRUE(loaded(movie));
    {
        ConsoleCapture console;
        // Up on row 0 stays there but resets the column, and gives the first sound line. Of the
        // three Downs, two move to row 2 without a sound and the third, at the edge, gives the
        // second; the captured lines add up.
        press(Qt::Key_Right);
        press(Qt::Key_Up);
        EXPECT_EQ(movie->posY(), 0);
        EXPECT_EQ(movie->posX(), 0);
        EXPECT_EQ(console.lines().count("play sound"), 1);
        press(Qt::Key_Down, 3);
        EXPECT_EQ(movie->posY(), 2);
        EXPECT_EQ(console.lines().count("play sound"), 2);
    }

    // A related movie opens another full detail; Back from there leaves
    // neither for the one below nor for the start, but for the grid alone.
    press(Qt::Key_Right, indexOf(movie->related(), false));
    press(Qt::Key_Return);
    advance(0);
    // Three routes deep, so Back has both a detail and the start to clear away.
    ASSERT_EQ(routeNames(), QStringList({ "start", "corvane::varnel::Movie", "corvane::varnel::Movie" }));
    server.clearLog();
    navigator.requestBack();
    settle();
    // The whole stack has been replaced, so `movie` is not used from here on.
    EXPECT_EQ(routeNames(), QStringList { "corvane::varnel::Movies" });
    EXPECT_TRUE(waitFor([&] { return apiRequests().contains("GET /movie/by/filtres/0/created/0/"); }));
}

} // namespace
