/*
 * Drives the comment, review, contact and privacy screens with key presses and taps against a
 * local test server, and checks both the requests that leave and what the screens show afterwards.
 * The usual path is to register an answer on the server, open a screen on the navigator, wait
 * until it reports data, an error or a success, and compare the request log with the visible
 * state. Routes, log and navigator stack are shared by the steps of a test, so a step that counts
 * requests again first clears the log or pops the screen before it. The delayed actions of the
 * forms run when a test advances the clock. The last two tests register no answer and read the
 * demo's lists.
 */
#include "app/ui/auth/AccountScreenTest.h"
#include "core/Assets.h"
#include "core/MyApp.h"
#include "model/Comment.h"
#include "toolkit/HtmlView.h"
#include "toolkit/ScrollList.h"
#include "toolkit/StarRatingBar.h"
#include "ui/auth/AccountAssets.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/Login.h"
#include "ui/comment/CommentAdd.h"
#include "ui/comment/CommentText.h"
#include "ui/comment/CommentWidget.h"
#include "ui/comment/Comments.h"
#include "ui/home/AppRoutes.h"
#include "ui/pages/Contact.h"
#include "ui/pages/Privacy.h"
#include "ui/review/ReviewAdd.h"
#include "ui/review/ReviewWidget.h"
#include "ui/review/Reviews.h"
#include "ui/setting/Settings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QUrlQuery>
#include <atomic>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// Builds one comment record as the service would send it. The last three values go in through a
// single arg() call, so a percent sign in the user name is not taken for a further placeholder.
// The text is Base64 and needs no JSON escaping; the user name goes in as it is and must hold no
// quote or backslash.
QByteArray comment(int id, const QString &user, const QString &text, bool enabled = true)
{
    return QStringLiteral(
        R"({"id":%1,"user":"%2","image":"","created":"2026-12-01","enabled":%3,"content":"%4"})")
        .arg(id)
        .arg(user, enabled ? "true" : "false", CommentText::encode(text))
        .toUtf8();
}

// Reads one field of a form body. QUrlQuery leaves a plus sign alone, so pluses become spaces
// first; a real plus travels as %2B and is decoded only afterwards. "a+b%2Bc" therefore gives "a
// b+c", and Base64 text keeps its pluses.
QString formValue(const QByteArray &body, const QString &name)
{
    return QUrlQuery(QString::fromUtf8(body).replace('+', ' ')).queryItemValue(name, QUrl::FullyDecoded);
}

// A test that never calls signInWithProfile() runs signed out, and the Login and contact tests
// rely on that.
class CommunityTest : public AccountScreenTest
{
protected:
    // The request bodies below carry these two values as user=7 and key=tok-7.
    void signInWithProfile() { signIn(7, "tok-7"); }
    // The forms' send buttons act 100 ms after the tap.
    void tapSend(CommunityForm *form)
    {
        tap(form->sendButton());
        advance(100);
    }
};

// Encodes a text, passes it through a change on the way back and decodes it again. The decoder has
// to cope with line feeds and with the URL-safe alphabet, and has to return no value for content
// that is not Base64 or whose bytes are not UTF-8.
TEST(CommentText, RoundTrips)
{
    struct Case
    {
        const char *name;
        QString sent; // what the form encodes
        std::function<QString(QString)> transport; // what the service hands back
        // nullopt means that decoding must fail. The two cases that expect it ignore the encoded
        // text and hand back content of their own.
        std::optional<QString> read;
    };
    const auto same = [](QString s) { return s; };
    // The second line feed goes to position 20 of a text the first has already made one longer.
    // "~~~ÿÿ" is there because its encoding holds both a plus and a slash, the two characters in
    // which the alphabets differ. The bytes ff and fe never occur in UTF-8, so their Base64 is
    // well formed and still has to be refused.
    const QList<Case> cases {
        { "ASCII", "Great film", same, "Great film" },
        { "non-ASCII", QString::fromUtf8("Été ☀️ 映画"), same,
            QString::fromUtf8("Été ☀️ 映画") },
        { "line feeds in the Base64", QString::fromUtf8("a long comment that wraps its encoding ✓"),
            [](QString s) { return s.insert(8, '\n').insert(20, '\n'); },
            QString::fromUtf8("a long comment that wraps its encoding ✓") },
        { "URL-safe alphabet", QString::fromUtf8("~~~ÿÿ"),
            [](QString s) { return s.replace('+', '-').replace('/', '_'); }, QString::fromUtf8("~~~ÿÿ") },
        { "a line feed in the text", "two\nlines", same, "two\nlines" },
        { "not Base64", "", [](QString) { return QStringLiteral("%%%"); }, std::nullopt },
        { "not UTF-8", "", [](QString) { return QString::fromLatin1(QByteArray("\xff\xfe").toBase64()); },
            std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString encoded = CommentText::encode(c.sent);
        EXPECT_FALSE(encoded.contains('\n'));
        EXPECT_EQ(encoded.size() % 4, 0);
        EXPECT_EQ(Comment::decodeContent(c.transport(encoded)), c.read);
    }
    // The letter is two bytes in UTF-8, c3 a9. Their 16 bits fill three characters and one = pads
    // the result to four.
    EXPECT_EQ(CommentText::encode(QString::fromUtf8("é")), "w6k=");
    EXPECT_EQ(
        CommentText::encode(QString::fromUtf8("~~~ÿÿ")), "fn5+w7/Dvw=="); // the standard alphabet to send
}

// A movie and a serie share the poster endpoint while a channel has its own. The last opening has
// adding switched off and looks at the order, the count, the text of a hidden comment and the
// limits of the cursor.
TEST_F(CommunityTest, CommentsNewestFirstFromTheEndpointOfTheirKind)
{
    // The ids arrive as 1, 2, "bad", 3. The unreadable entry stands between good ones, so leaving
    // it out must not take its neighbours along. The prefix route gives the same answer to the
    // poster and the channel path.
    server.routePrefix("/api/comments/by/",
        FixtureResponse::json("[" + comment(1, "a", "first") + "," + comment(2, "b", "second", false)
            + R"(,{"id":"bad","user":"x","content":""},)" + comment(3, "c", "third") + "]"));
    for (const auto &[kind, endpoint] :
        QList<QPair<QString, QString>> { { "movie", "GET /comments/by/poster/12/" },
            { "channel", "GET /comments/by/channel/12/" }, { "serie", "GET /comments/by/poster/12/" } }) {
        // With the log empty before the opening, the comparison below also proves that the list is
        // fetched just once.
        server.clearLog();
        auto *screen = open(new Comments(12, true, "Orbit", "", kind));
        ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
        EXPECT_EQ(apiRequests(), QStringList { endpoint });
        navigator.pop();
    }
    auto *screen = open(new Comments(12, false, "Orbit", "", "movie"));
    ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
    // The unreadable entry is left out; the rest newest first.
    ASSERT_EQ(screen->comments().size(), 3);
    EXPECT_EQ(screen->comments().at(0).content, "third");
    EXPECT_EQ(screen->comments().at(2).content, "first");
    EXPECT_EQ(screen->panel()->headerText(), "3 Comments");
    // The sorted rows read third, second, first, so row 1 is the comment sent with enabled false.
    // Its own text must not be shown.
    auto *hidden = qobject_cast<CommentWidget *>(screen->panel()->list()->item(1));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->bodyText(), "Comment as been hided by admin !");

    // Comments disabled: no button, left does nothing.
    EXPECT_EQ(screen->addButton(), nullptr);
    QTest::keyClick(screen, Qt::Key_Left);
    EXPECT_EQ(screen->cursorColumn(), 0);
    // Four presses on three rows: the cursor has to stop at the last one, row 2.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(screen, Qt::Key_Down);
    EXPECT_EQ(screen->cursorRow(), 2);
}

// Covers the panel for an error and the one for an empty list, then the way from the add button to
// Login and back. Leaving Login fetches the list again even though nobody has signed in there.
TEST_F(CommunityTest, CommentsPanelsAndAddCommentWhileSignedOutLeadsToLoginThenReloads)
{
    // The body would parse as an empty list, so the error panel can come only from the status of
    // 500.
    server.routePrefix("/api/comments/by/", FixtureResponse::json("[]", 500));
    auto *failed = open(new Comments(3, true, "Orbit", "", "movie"));
    ASSERT_TRUE(waitUntil([&] { return failed->hasError(); }, 30000));
    EXPECT_EQ(failed->panel()->shows(), CommunityListPanel::Shows::Error);
    EXPECT_EQ(failed->panel()->headerText(), "0 Comments");
    navigator.pop();

    server.clearRoutes();
    server.routePrefix("/api/comments/by/", FixtureResponse::json("[]"));
    auto *screen = open(new Comments(3, true, "Orbit", "", "movie"));
    ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
    EXPECT_EQ(screen->panel()->shows(), CommunityListPanel::Shows::Empty);
    // Without rows, Down leaves the cursor at 0. Left takes it to column -1, which stands for the
    // add button, and Return then presses that button.
    QTest::keyClick(screen, Qt::Key_Down);
    EXPECT_EQ(screen->cursorRow(), 0);
    QTest::keyClick(screen, Qt::Key_Left);
    EXPECT_EQ(screen->cursorColumn(), -1);
    QTest::keyClick(screen, Qt::Key_Return);
    ASSERT_NE(qobject_cast<Login *>(top()), nullptr);
    // Taken while Login is open, so the one request more can only be the reload that its closing
    // starts.
    const int before = server.requestCount();
    navigator.pop();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == before + 1; }, 30000));

    // Signed in, a tap on the button opens the form with the screen's values.
    signInWithProfile();
    tap(screen->addButton());
    auto *form = qobject_cast<CommentAdd *>(top());
    ASSERT_NE(form, nullptr);
}

// Follows one form from an empty attempt through the send to its closing by itself. The answer
// carries its code as the text "200" and the next test uses the number 200; both have to count as
// success.
TEST_F(CommunityTest, CommentAddSendsBase64ToTheEndpointOfItsKind)
{
    signInWithProfile();
    // The delay keeps the first request open while the second Return arrives.
    server.routePrefix(
        "/api/comment/", FixtureResponse::json(R"({"code":"200","message":"Thanks!"})").withDelay(200));
    auto *form = open(new CommentAdd("channel", 5, ""));
    // Empty text: red border, nothing sent.
    QTest::keyClick(form, Qt::Key_Down);
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_TRUE(form->invalid());
    // Gives a request sent by mistake time to reach the log before the log is read.
    spin(50);
    EXPECT_TRUE(apiRequests().isEmpty());

    form->textBox()->setPlainText(QString::fromUtf8("Très bien 👍"));
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Return); // in flight: ignored
    ASSERT_TRUE(waitUntil([&] { return form->successShown(); }, 30000));
    EXPECT_FALSE(form->invalid());
    // Return was pressed twice with a text in the box, yet there is one entry.
    EXPECT_EQ(apiRequests(), QStringList { "POST /comment/channel/add/" });
    const QByteArray body = server.lastRequest().body;
    // The raw bytes fix the order of the fields. The comment itself is read through formValue(),
    // because the padding of its Base64 does not appear as plain = signs in the body.
    EXPECT_TRUE(body.startsWith("key=tok-7&user=7&id=5&comment="));
    EXPECT_TRUE(body.endsWith("&type=channel"));
    EXPECT_EQ(formValue(body, "comment"), CommentText::encode(QString::fromUtf8("Très bien 👍")));
    EXPECT_EQ(form->successText(), "Thanks!");
    EXPECT_TRUE(form->text().isEmpty());
    EXPECT_FALSE(form->sendButton()->isVisible());
    EXPECT_TRUE(form->successBox()->isVisible());
    // It closes itself 3 s after the success.
    advance(2999);
    // One millisecond short of the limit the form is still on top; the next step of 1 makes the
    // full 3000.
    EXPECT_EQ(top(), form);
    advance(1);
    settle();
    EXPECT_TRUE(onStart());
}

// Takes the same form through a send without a session, a refusal and a success, then removes it
// while its closing delay is still running. Three blanks are not an empty text here: they are
// sent, and they stay in the box after the refusal.
TEST_F(CommunityTest, CommentAddRefusalThenSuccessAndAMissingSession)
{
    auto *form = open(new CommentAdd("movie", 9, ""));
    form->textBox()->setPlainText("   ");
    tapSend(form);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Login *>(top()) != nullptr; }));
    // The session is looked at before anything is sent, so the detour to Login leaves no request
    // behind.
    EXPECT_TRUE(apiRequests().isEmpty());
    navigator.pop();

    signInWithProfile();
    // The code inside the JSON decides: anything but a success there keeps the form open and shows
    // the message that came with it.
    server.routePrefix("/api/comment/", FixtureResponse::json(R"({"code":403,"message":"Too fast"})"));
    tapSend(form);
    ASSERT_TRUE(waitUntil([&] { return form->errorShown(); }, 30000));
    EXPECT_EQ(apiRequests(), QStringList { "POST /comment/poster/add/" });
    // The path says poster while the type field keeps the kind the form was opened with.
    EXPECT_TRUE(formValue(server.lastRequest().body, "type") == "movie");
    EXPECT_EQ(form->errorText(), "Too fast");
    EXPECT_EQ(form->text(), "   ");
    server.clearRoutes();
    server.routePrefix("/api/comment/", FixtureResponse::json(R"({"code":200,"message":"Added"})"));
    tapSend(form);
    ASSERT_TRUE(waitUntil([&] { return form->successShown(); }, 30000));
    EXPECT_FALSE(form->errorShown());
    // Closed by Back before the 3 s: nothing more happens, nothing else closes.
    auto *below = open(new QWidget);
    // Another screen now covers the form, which is taken out from beneath it. Were the closing
    // delay still to act and pop the top route, the other screen would go and the depth would fall
    // from 2 to 1.
    navigator.removeRoute(navigator.routeOf(form));
    settle();
    advance(3000);
    settle();
    EXPECT_EQ(top(), below);
    EXPECT_EQ(depth(), 2);
}

// Halves go up. 2.75 and 4.25 are exact in binary and so are true ties; rounding ties to the even
// digit would turn 4.25 into 4.2. A whole number keeps its decimal, and 0.04 comes out as 0.0.
TEST(ReviewRating, RoundedToOneDecimal)
{
    for (const auto &[rating, text] : QList<QPair<double, QString>> {
             { 5, "5.0/5" }, { 2.75, "2.8/5" }, { 4.25, "4.3/5" }, { 3, "3.0/5" }, { 0.04, "0.0/5" } })
        EXPECT_EQ(ReviewWidget::ratingText(rating), text) << rating;
}

// The rating may come as a text, "2.5", or as a number, 5, but an entry without one is dropped. An
// entry without content stays.
TEST_F(CommunityTest, ReviewsNewestFirstFromTheEndpointOfTheirKind)
{
    server.routePrefix("/api/reviews/by/",
        FixtureResponse::json(R"([{"id":1,"user":"a","rating":"2.5","content":"meh"},{"id":2,"user":"b"},)"
                              R"({"id":3,"user":"c","rating":5}])"));
    auto *screen = open(new Reviews(4, "Orbit", "", "channel"));
    ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
    EXPECT_EQ(apiRequests(), QStringList { "GET /reviews/by/channel/4/" });
    ASSERT_EQ(screen->reviews().size(), 2); // the one without a rating is left out
    // Id 3 came last in the answer and has to be first in the list.
    EXPECT_EQ(screen->reviews().at(0).rating, 5.0);
    EXPECT_EQ(screen->panel()->headerText(), "2 Reviews");
    // The same entry, id 3, was sent without content, so its row must exist and show no text.
    auto *noText = qobject_cast<ReviewWidget *>(screen->panel()->list()->item(0));
    ASSERT_NE(noText, nullptr);
    EXPECT_TRUE(noText->bodyText().isEmpty());
    QTest::keyClick(screen, Qt::Key_Down);
    QTest::keyClick(screen, Qt::Key_Down);
    EXPECT_EQ(screen->cursorRow(), 1);
    navigator.pop();

    server.clearLog();
    auto *movie = open(new Reviews(4, "Orbit", "", "movie"));
    ASSERT_TRUE(waitUntil([&] { return movie->hasData(); }, 30000));
    EXPECT_EQ(apiRequests(), QStringList { "GET /reviews/by/poster/4/" });
}

// The rating starts at 1, moves in steps of one between 1 and 5 and is sent with one decimal. The
// field that carries the id depends on the kind: poster=8 for a movie, channel=3 for a channel.
TEST_F(CommunityTest, ReviewAddRatingAndWhatIsSent)
{
    signInWithProfile();
    server.routePrefix("/api/rate/", FixtureResponse::json(R"({"code":200,"message":"Rated"})"));
    auto *form = open(new ReviewAdd("movie", 8, ""));
    // At once: "1.0" and an empty review, to the poster endpoint.
    QTest::keyClick(form, Qt::Key_Down);
    // The cursor starts on the rating, and the send button is two rows further down.
    QTest::keyClick(form, Qt::Key_Down);
    QTest::keyClick(form, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->successShown(); }, 30000));
    EXPECT_EQ(apiRequests(), QStringList { "POST /rate/poster/add/" });
    // The whole body is compared, which also shows that the review field is sent when it is empty.
    EXPECT_EQ(server.lastRequest().body, "key=tok-7&user=7&poster=8&review=&value=1.0");
    navigator.pop();

    server.clearLog();
    auto *channel = open(new ReviewAdd("channel", 3, ""));
    QTest::keyClick(channel, Qt::Key_Return); // decrease at 1: stays 1
    EXPECT_EQ(channel->rating(), 1.0);
    // Right goes from the decrease arrow to the increase arrow. Six presses from 1 would make 7,
    // so the stop at 5 is reached with presses to spare.
    QTest::keyClick(channel, Qt::Key_Right);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(channel, Qt::Key_Return);
    EXPECT_EQ(channel->rating(), 5.0);
    tap(channel->decreaseArrow());
    EXPECT_EQ(channel->rating(), 4.0);
    // Stars are counted from 0, so index 4 is the fifth. The arrow has just brought the rating
    // down to 4, and a click in the middle of this star has to set it to 5.
    const QRectF fifth = channel->stars()->starRect(4);
    QTest::mouseClick(channel->stars(), Qt::LeftButton, {}, fifth.center().toPoint());
    EXPECT_EQ(channel->rating(), 5.0);
    EXPECT_EQ(channel->cursorRow(), 0);
    channel->textBox()->setPlainText("Great & fun");
    tapSend(channel);
    ASSERT_TRUE(waitUntil([&] { return channel->successShown(); }, 30000));
    // An ampersand left as it is would end the review field early, so it travels as %26, and the
    // spaces travel as pluses.
    EXPECT_EQ(server.lastRequest().body, "key=tok-7&user=7&channel=3&review=Great+%26+fun&value=5.0");
    // A success empties the text but leaves the rating as it was.
    EXPECT_EQ(channel->rating(), 5.0);
    EXPECT_TRUE(channel->text().isEmpty());
}

// Tests the address rule without a form. Before the @ a dot, a plus, an apostrophe and a slash are
// accepted and a comma is not. The ending takes no digit, the name after the @ may not begin with
// a dot, and capitals are as good as small letters.
TEST(ContactCheck, Email)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    const QList<Case> cases {
        { "ab@c.de", true },
        { "a@b.c", false }, // the pattern fits but it is too short
        { "abcdef", false },
        { "first.last+tag@mail.example.com", true },
        { "o'neil@my-host.org", true },
        { "ab@c.de and more", false }, // the whole text must be an address
        { "ab@c.de/", false },
        { "a,b@c.de", false },
        { "a/b@c.de", true },
        { "ab@c.d3", false },
        { "ab@.de", false },
        { "AB@C.DE", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Contact::checkEmail(c.text), c.valid) << c.text;
}

// Nobody signs in during this test, so the form has to work without a session. It goes from an
// empty send through a refusal to a success.
TEST_F(CommunityTest, ContactChecksSendsAndKeepsTheTextsOnARefusal)
{
    server.routePrefix("/api/support/add/", FixtureResponse::json(R"({"code":500,"message":"Try later"})"));
    auto *form = open(new Contact);
    EXPECT_TRUE(form->field(Contact::Email)->editorHasFocus());
    // One tap has to mark the three fields together, not stop at the first that fails.
    tap(form->sendButton());
    for (int f : { Contact::Email, Contact::Name, Contact::Message })
        EXPECT_FALSE(form->field(f)->isValid()) << f;
    spin(50);
    EXPECT_TRUE(apiRequests().isEmpty());

    // Submitting the e-mail field checks only its length.
    typeInto(form->field(Contact::Email)->editor(), "abcdef");
    QTest::keyClick(form->field(Contact::Email)->editor(), Qt::Key_Return);
    EXPECT_TRUE(form->field(Contact::Email)->isValid());
    EXPECT_TRUE(form->field(Contact::Name)->editorHasFocus());
    tap(form->sendButton());
    EXPECT_FALSE(form->field(Contact::Email)->isValid());

    form->field(Contact::Email)->setText("ab@c.de");
    form->field(Contact::Name)->setText("Ana");
    form->field(Contact::Message)->setText("Hello!");
    tap(form->sendButton());
    ASSERT_TRUE(waitUntil([&] { return !form->isBusy() && form->isMessageShown(); }, 30000));
    EXPECT_EQ(server.lastRequest().body, "email=ab%40c.de&name=Ana&message=Hello%21");
    EXPECT_EQ(form->message(), "Try later");
    EXPECT_TRUE(toasts().contains("Operation has been cancelled !"));
    // The refusal leaves the texts in place, so the Return below can send them again without any
    // typing.
    EXPECT_EQ(form->field(Contact::Message)->text(), "Hello!");

    server.clearRoutes();
    server.routePrefix("/api/support/add/", FixtureResponse::json(R"({"code":"200","message":"ok"})"));
    QTest::keyClick(form, Qt::Key_Return);
    // Success closes the form, and the toast is looked for after that because it has to outlast
    // the screen.
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_TRUE(toasts().contains("Your message has been sent successfully !"));
}

TEST_F(CommunityTest, PrivacyShowsA2xxPageAsHtmlAndSaysWhenItFailed)
{
    // The delay leaves time to look at the logo and at the loading text before the page arrives.
    server.route("/privacy_policy.html",
        FixtureResponse::text("<h1>Policy</h1><p>We keep <b>nothing</b>.</p>")
            .withContentType("text/html")
            .withDelay(300));
    // The app's own assets hold an opaque "assets/images/logo.png" too; in the
    // program they are registered after the account pictures, as here, and the
    // page must still show its white wordmark.
    (void)AccountAssets::image(AccountAssets::profile);
    Assets::load();
    auto *page = open(new Privacy(server.baseUrl() + "/privacy_policy.html", nullptr));
    // A label with text only has a null pixmap and is passed over, so what remains is the label
    // that carries the picture.
    const QLabel *logo = nullptr;
    for (const QLabel *label : page->findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            logo = label;
    ASSERT_TRUE(logo);
    const QImage mark = logo->pixmap().toImage();
    // The logo is 40 logical pixels high: 40 rows in the image at a ratio of 1 and 80 at a ratio
    // of 2.
    EXPECT_EQ(mark.height(), int(40 * mark.devicePixelRatio()));
    int clear = 0;
    int dark = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) {
            const QRgb pixel = mark.pixel(x, y);
            // In a premultiplied image a half-clear white pixel reads as about 128 in red. Undoing
            // the multiplication brings it back to about 255, so the soft edges of the letters are
            // not counted as dark; below 240 would be a real tint.
            clear += qAlpha(pixel) == 0 ? 1 : 0;
            dark += qAlpha(pixel) > 0 && qRed(qUnpremultiply(pixel)) < 240 ? 1 : 0;
        }
    // Letters on a clear ground, not a plain white block, and white to their
    // soft edges: no dark fringe around them.
    EXPECT_GT(clear, mark.width() * mark.height() / 3);
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(page->view()->toPlainText(), "Loading ...");
    ASSERT_TRUE(waitUntil([&] { return page->pageText().contains("Policy"); }, 30000));
    // The plain text of a rendered document holds no tags, so finding <b> there would mean that
    // the page was shown as its source.
    EXPECT_TRUE(page->view()->toPlainText().startsWith("Policy"));
    EXPECT_FALSE(page->view()->toPlainText().contains("<b>"));
    // A page shorter than the panel does not scroll.
    QTest::keyClick(page, Qt::Key_Down);
    EXPECT_EQ(page->scrollTarget(), 0);
    QTest::keyClick(page, Qt::Key_Up);
    EXPECT_EQ(page->scrollTarget(), 0);
    navigator.pop();

    // No route answers this address. The wait ends with any change from the loading text, and the
    // next check asks for the failure text.
    auto *missing = open(new Privacy(server.baseUrl() + "/gone.html", nullptr));
    ASSERT_TRUE(waitUntil([&] { return missing->pageText() != "Loading ..."; }, 30000));
    EXPECT_TRUE(missing->view()->toPlainText().contains("could not be loaded"));
}

// Watches two values on a page taller than the panel: the target the page scrolls to and the
// offset the view has reached. Each is read after 250 ms of clock time, when the movement has to
// be over and the two must agree.
TEST_F(CommunityTest, PrivacyKeysOnlyScrollATallPolicyAndItsWebPicturesArrive)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    server.route("/pictures/p.png", FixtureResponse::png(picture));
    QString html = "<h1>Policy</h1><img src=\"pictures/p.png\"><img src=\"file:///etc/hostname\">";
    for (int i = 0; i < 80; ++i)
        html += QString("<p>Clause %1 of the policy.</p>").arg(i);
    server.route("/privacy_policy.html", FixtureResponse::text(html.toUtf8()).withContentType("text/html"));
    auto *page = open(new Privacy(server.baseUrl() + "/privacy_policy.html", nullptr));
    HtmlView *view = page->view();

    // The picture comes from the server named relative to the page; file: stays out.
    ASSERT_TRUE(waitUntil([&] { return view->picturesShown() == 1; }, 30000));
    // The document files the picture under its full address, not under the relative name used in
    // the HTML.
    const QImage shown = view->document()
                             ->resource(QTextDocument::ImageResource, server.url("/pictures/p.png"))
                             .value<QImage>();
    EXPECT_EQ(shown.size(), QSize(40, 30));
    EXPECT_GT(view->refusedResources(), 0);
    // The height has to be there before the first key: on a page not yet laid out, the targets of
    // 100 and 200 could be cut short.
    ASSERT_TRUE(waitUntil([&] { return view->maxScrollOffset() > 500; }, 30000));

    // One key and the target expected after it. Down and Up move by 100 from the target before, so
    // the order of the steps matters.
    struct Step
    {
        Qt::Key key;
        int target;
    };
    // Left, right and select used to set the text again and jump to the top.
    const QList<Step> steps { { Qt::Key_Down, 100 }, { Qt::Key_Down, 200 }, { Qt::Key_Left, 200 },
        { Qt::Key_Right, 200 }, { Qt::Key_Return, 200 }, { Qt::Key_Up, 100 } };
    for (const Step &step : steps) {
        press(step.key);
        advance(250);
        EXPECT_EQ(page->scrollTarget(), step.target) << step.key;
        EXPECT_EQ(view->scrollOffset(), step.target) << step.key;
    }
    // To the end, where down changes nothing more and the offset stays put.
    for (int i = 0; i < 100 && view->scrollOffset() < view->maxScrollOffset(); ++i) {
        // The limit of 100 presses makes a page that stops moving too early fail the check below
        // instead of looping for good.
        press(Qt::Key_Down);
        advance(250);
    }
    // The end depends on the layout and need not be a multiple of 100, so the target is noted
    // here, not worked out.
    const int end = page->scrollTarget();
    EXPECT_EQ(view->scrollOffset(), view->maxScrollOffset());
    press({ Qt::Key_Down, Qt::Key_Left, Qt::Key_Return });
    advance(250);
    EXPECT_EQ(page->scrollTarget(), end);
    EXPECT_EQ(view->scrollOffset(), view->maxScrollOffset());
    // Goes back to the top; the extra press after the loop shows that the target does not fall
    // below 0.
    while (page->scrollTarget() > 0) {
        press(Qt::Key_Up);
        advance(250);
    }
    press(Qt::Key_Up);
    advance(250);
    EXPECT_EQ(page->scrollTarget(), 0);
    EXPECT_EQ(view->scrollOffset(), 0);
    // One fetch for the whole test: neither the scrolling nor the other keys may load the picture
    // again.
    EXPECT_EQ(server.requestLines().count("GET /pictures/p.png HTTP/1.1"), 1);
}

// The first answer has three comments. The second has two others and comes 300 ms late, which
// holds the reload open long enough to look at the loading state.
TEST_F(CommunityTest, CommentsReloadShowsTheLoadingStateAloneNeverTheCountOverOldRows)
{
    // The handler copies the pointer, so the number lives as long as the handler does, and being
    // atomic it may be read from another thread.
    auto mode = std::make_shared<std::atomic<int>>(0);
    const QByteArray three
        = "[" + comment(1, "A", "one") + "," + comment(2, "B", "two") + "," + comment(3, "C", "three") + "]";
    const QByteArray two = "[" + comment(4, "D", "four") + "," + comment(5, "E", "five") + "]";
    server.routeHandler("/api/comments/by/", [mode, three, two](const FixtureRequest &) {
        return mode->load() == 0 ? FixtureResponse::json(three) : FixtureResponse::json(two).withDelay(300);
    });
    auto *screen = open(new Comments(3, true, "Orbit", "", "movie"));
    ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
    EXPECT_EQ(screen->panel()->headerText(), "3 Comments");
    EXPECT_EQ(screen->panel()->list()->count(), 3);

    // "Add Comment" while signed out opens Login; its return reloads the list.
    mode->store(1);
    press({ Qt::Key_Left, Qt::Key_Return });
    ASSERT_NE(qobject_cast<Login *>(top()), nullptr);
    navigator.pop();
    settle();
    // The second answer is still on its way here, so the rows and the count of the first must have
    // gone when the reload began, not when it ended.
    EXPECT_EQ(screen->panel()->shows(), CommunityListPanel::Shows::Loading);
    EXPECT_EQ(screen->panel()->headerText(), "0 Comments");
    EXPECT_EQ(screen->panel()->list()->count(), 0);
    EXPECT_FALSE(screen->panel()->list()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return screen->panel()->list()->count() == 2; }, 30000));
    EXPECT_EQ(screen->panel()->shows(), CommunityListPanel::Shows::List);
    EXPECT_EQ(screen->panel()->headerText(), "2 Comments");
}

// Opens the screens by name with no id, title or kind. A list must show its empty panel, a form
// must not send, and the one look at the log after the loop covers the whole round.
TEST_F(CommunityTest, NamedRoutesBuildTheScreensWithoutValues)
{
    navigator.setNamedRoutes(AppRoutes::table({}).named);
    for (const char *name : { "/comments", "/comment_add", "/reviews", "/review_add", "/login" }) {
        SCOPED_TRACE(name);
        Route *route = navigator.pushNamed(name);
        ASSERT_NE(route, nullptr);
        spin(20);
        // The type of the screen picks the check; one that is neither a list nor a form is just
        // opened and closed.
        if (auto *list = qobject_cast<CommunityListScreen *>(route->screen())) {
            EXPECT_EQ(list->panel()->shows(), CommunityListPanel::Shows::Empty);
        }
        if (auto *form = qobject_cast<CommunityForm *>(route->screen())) {
            tapSend(form);
        }
        navigator.pop();
    }
    EXPECT_TRUE(apiRequests().isEmpty());

    // The settings screen's two links.
    const Settings::Pages pages = Settings::defaultPages();
    // No navigator takes over the widgets made here, so the unique_ptr deletes them.
    std::unique_ptr<QWidget> privacy(pages.privacy());
    std::unique_ptr<QWidget> contact(pages.contact());
    EXPECT_NE(qobject_cast<Privacy *>(privacy.get()), nullptr);
    EXPECT_NE(qobject_cast<Contact *>(contact.get()), nullptr);
}

} // namespace

namespace {

// The demo answers as the service does, oldest first, so its lists read
// newest first, and a comment just sent shows at the top.
TEST_F(CommunityTest, TheDemoCataloguesListsReadNewestFirst)
{
    auto *reviews = open(new Reviews(1, "Demo", "", "channel"));
    ASSERT_TRUE(waitFor([&] { return reviews->hasData(); }));
    ASSERT_GE(reviews->reviews().size(), 2);
    // The dates are compared as text, which follows time as long as they are written year first,
    // like 2026-12-01.
    const auto date
        = [](const std::optional<QString> &created) { return created.value_or("").toStdString(); };
    // Compares neighbours from index 1 on. Two equal dates are allowed in either order.
    for (qsizetype i = 1; i < reviews->reviews().size(); ++i)
        EXPECT_GE(date(reviews->reviews().at(i - 1).created), date(reviews->reviews().at(i).created));
    navigator.pop();

    signInWithProfile();
    auto *comments = open(new Comments(1, true, "Demo", "", "channel"));
    ASSERT_TRUE(waitFor([&] { return comments->hasData(); }));
    // Noted before the send, so that the list can be asked for exactly one entry more.
    const qsizetype seeded = comments->comments().size();
    ASSERT_GE(seeded, 2);
    for (qsizetype i = 1; i < seeded; ++i)
        EXPECT_GE(date(comments->comments().at(i - 1).created), date(comments->comments().at(i).created));

    press(Qt::Key_Left);
    press(Qt::Key_Return);
    auto *form = qobject_cast<CommentAdd *>(top());
    ASSERT_NE(form, nullptr);
    form->textBox()->setPlainText("Just now");
    press(Qt::Key_Down); // to the button
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return form->successShown(); }));
    // Without this step the form would stay on top and the list below would not reload.
    advance(CommunityForm::closeDelayMs);
    // Closing the form starts the reload, so the wait asks for both: the list back on top and the
    // new entry in it.
    ASSERT_TRUE(waitFor([&] { return top() == comments && comments->comments().size() == seeded + 1; }));
    EXPECT_EQ(comments->comments().at(0).content, "Just now");
}

TEST_F(CommunityTest, TheDemoCataloguesOddCommentsReadAsTheyShould)
{
    auto *screen = open(new Comments(3, true, "Demo", "", "movie"));
    ASSERT_TRUE(waitFor([&] { return screen->hasData(); }));
    const QList<Comment> &comments = screen->comments();
    // The size is checked before the entries are read by index. A missing enabled flag would read
    // as true, so the first entry passes only when it says false itself.
    ASSERT_GE(comments.size(), 3);
    // The three the demo adds come last, so they show first.
    EXPECT_FALSE(comments.at(0).enabled.value_or(true));
    // Content that cannot be decoded keeps its entry, unlike an unreadable id, which costs the
    // whole entry.
    EXPECT_TRUE(comments.at(1).content.isEmpty()); // not Base64: an empty text
    EXPECT_EQ(comments.at(2).content,
        QString::fromUtf8("Un film magnifique, à voir absolument — ça vaut le détour !"));
}

} // namespace
