#include "core/DirectoryClient.h"
#include "core/MyApp.h"
#include "core/Navigator.h"
#include "platform/HttpClient.h"
#include "platform/PreferenceStore.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScreenTest.h"
#include "toolkit/Clock.h"
#include "toolkit/Toast.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ServiceCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;

namespace {

// Six entries that make five cards, because "Varnel" comes twice. Two names differ only in case,
// "Drumel" has no colour, and the second "Varnel" has a colour of eight digits, with alpha.
const QByteArray directory = R"([
  {"name": "Varnel", "url": "http://first.example/api/", "logo": "l1", "icon": "i1", "primarycolor": "#112233"},
  {"name": "Zed Plus", "url": "http://zed.example/api/", "logo": "l2", "icon": "i2", "primarycolor": "#445566"},
  {"name": "Varnel", "url": "http://second.example/api/", "logo": "l3", "icon": "i3", "primarycolor": "#80FF0000"},
  {"name": "Olvani Teskar", "url": "http://olvani.example/api/", "logo": "l4", "icon": "i4", "primarycolor": "#0A0B0C"},
  {"name": "olvani teskar", "url": "http://lower.example/api/", "logo": "l5", "icon": "i5", "primarycolor": "#010203"},
  {"name": "Drumel", "url": "http://drumel.example/api/", "logo": "l6", "icon": "i6"}
])";

// The constructor gives both addresses a default answer, which a test may replace before start().
// The launcher pointer is not cleared when the screen goes, so whatever a test needs after a
// service opens must be taken from it beforehand.
class LauncherTest : public test::ScreenTest
{
protected:
    LauncherTest()
    {
        server.route("/api/services", FixtureResponse::json(directory));
        server.route("/api/advertisements", FixtureResponse::json("[]"));
    }

    // Skins stand in for themselves: a home that notes the colour it got and
    // the base address stored when it was built.
    AndroidTVLauncher2 *start()
    {
        // An empty factory means there is no home for that name. The comparison minds case, so
        // "olvani teskar" gets none, and neither does "Zed Plus". "Drumel" is in the list, so only
        // its missing colour can keep it from opening.
        auto lookup = [this](const QString &name) -> AndroidTVLauncher2::HomeFactory {
            const QStringList skins = { "Varnel", "Olvani Teskar", "Cadrix Video", "Drumel", "Nomix" };
            if (!skins.contains(name))
                return {};
            // The name is captured by value because the factory is called after this lookup has
            // returned.
            return [this, name](const QColor &color) {
                auto *home = new QWidget;
                home->setObjectName("home " + name);
                openedColor = color;
                // Read while the home is being built, not afterwards, so a test can tell that the
                // choice was stored before the home was made.
                urlAtOpen = PreferenceStore().getString("api_url").value_or(QString());
                return home;
            };
        };
        launcher = new AndroidTVLauncher2(lookup);
        push(launcher, "/home");
        return launcher;
    }
    bool loaded(int cards)
    {
        return waitFor([&] { return launcher->cards().size() == cards; });
    }
    QString topName() const { return top()->objectName(); }

    AndroidTVLauncher2 *launcher = nullptr;
    QColor openedColor;
    QString urlAtOpen;
};

TEST_F(LauncherTest, CardsFollowTheDirectoryAndKeysOpenTheServiceAtTheCursor)
{
    start();
    ASSERT_TRUE(loaded(5));
    EXPECT_EQ(launcher->serviceNames(),
        QStringList({ "Varnel", "Zed Plus", "Olvani Teskar", "olvani teskar", "Drumel" }));
    // The repeated name kept its first place with the later values.
    EXPECT_EQ(launcher->services().first().record.url, "http://second.example/api/");

    // Left on the first card stays there, and six Rights over five cards stop at index 4: the row
    // does not wrap at either end.
    press(Qt::Key_Left);
    EXPECT_EQ(launcher->cursor(), 0);
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(launcher->cursor(), 4);
    // Key releases do nothing.
    QTest::keyRelease(launcher, Qt::Key_Left);
    EXPECT_EQ(launcher->cursor(), 4);

    // Drumel has no colour: nothing stored, nothing opens.
    press(Qt::Key_Return);
    EXPECT_FALSE(PreferenceStore().contains("api_name"));
    EXPECT_EQ(topName(), "");

    // A name that differs only in case is stored but opens nothing.
    press(Qt::Key_Left);
    {
        // Captures only around this key press, so the three expected lines cannot be mixed with
        // output from loading.
        test::ConsoleCapture console;
        press(Qt::Key_Select);
        EXPECT_EQ(console.lines(), QStringList({ "olvani teskar", "olvani teskar", "olvani teskar Opened" }));
    }
    PreferenceStore stored;
    EXPECT_EQ(stored.getString("api_url"), "http://lower.example/api/");
    EXPECT_EQ(stored.getString("api_name"), "olvani teskar");
    EXPECT_EQ(stored.getString("api_logo"), "l5");
    EXPECT_EQ(stored.getString("api_icon"), "i5");
    EXPECT_EQ(stored.getString("blackColor"), "#010203");
    EXPECT_EQ(navigator.currentRoute()->screen(), launcher);

    // Enter opens too; the home replaces the launcher and sees the new address.
    QPointer<ClockTimer> timer(launcher->advertisementTimer());
    // From index 3 back to 0, the merged "Varnel".
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Left);
    press(Qt::Key_Enter);
    EXPECT_EQ(topName(), "home Varnel");
    // A single route shows that the home took the launcher's place instead of being pushed over
    // it.
    EXPECT_EQ(navigator.routes().size(), 1);
    EXPECT_EQ(urlAtOpen, "http://second.example/api/");
    // "#80FF0000" has its alpha first: 80 is alpha, FF red, 00 green and 00 blue. This QColor
    // constructor takes alpha last.
    EXPECT_EQ(openedColor, QColor(0xFF, 0x00, 0x00, 0x80));
    // The advertisement timer goes with the launcher.
    EXPECT_TRUE(test::waitUntil([&] {
        // Objects given to deleteLater() go only when their DeferredDelete event is delivered, so
        // each poll delivers those events itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return timer.isNull();
    }));
}

TEST_F(LauncherTest, ATapOpensTheServiceWithoutConsoleLines)
{
    start();
    ASSERT_TRUE(loaded(5));
    // Index 2 is the third name once the second "Varnel" has been merged into the first.
    ServiceCard *olvani = launcher->cards().at(2);
    EXPECT_EQ(olvani->name(), "Olvani Teskar");
    test::ConsoleCapture console;
    QTest::mouseClick(olvani, Qt::LeftButton, Qt::NoModifier, olvani->rect().center());
    EXPECT_EQ(topName(), "home Olvani Teskar");
    EXPECT_EQ(openedColor, QColor(0x0A, 0x0B, 0x0C));
    // Opening by key prints the service's name and "Opened"; a tap goes to the home without any of
    // that.
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(LauncherTest, ABrokenDirectoryLeavesNoCardsOrKeepsTheServicesBeforeTheBadOne)
{
    // An empty line means that the console is not checked for that case; cards holds the names
    // that must still be shown.
    struct Case
    {
        const char *name;
        FixtureResponse response;
        QStringList cards;
        QString line;
    };
    // In the last case "Drumel" is a good entry but comes after the nameless one. Reading stops at
    // the bad element, so only "Nomix" is left.
    const QList<Case> cases = {
        { "server error", FixtureResponse::text("no", 500), {}, {} },
        { "not a list", FixtureResponse::json(R"({"name": "Varnel"})"), {},
            "Error fetching services: not a list" },
        { "nameless element",
            FixtureResponse::json(R"([{"name": "Nomix"}, {"url": "x"}, {"name": "Drumel"}])"), { "Nomix" },
            "Error fetching services: a service without a name" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a new launcher on the same server. With the log cleared, the count of 2
        // below is this launcher's requests for services and for advertisements.
        server.clearLog();
        server.route("/api/services", c.response);
        test::ConsoleCapture console;
        start();
        ASSERT_TRUE(test::waitUntil([&] { return server.requestCount() == 2; }));
        // The count only proves that the requests arrived. This leaves time for the answers to
        // come back and be handled before the cards are compared.
        test::spin(200);
        EXPECT_EQ(launcher->serviceNames(), c.cards);
        // With no card to show, a line says the list could not be loaded.
        EXPECT_EQ(launcher->directoryLine()->isVisible(), c.cards.isEmpty());
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(console.lines().contains(c.line)) << console.lines().join("\n").toStdString();
        }
        // With nothing to open, keys do nothing.
        if (c.cards.isEmpty()) {
            press(Qt::Key_Right);
            press(Qt::Key_Return);
            EXPECT_EQ(navigator.currentRoute()->screen(), launcher);
        }
        // Takes this case's launcher away before the next case pushes its own.
        navigator.pop();
    }
}

TEST_F(LauncherTest, AHostileDirectoryAnswerEndsInTheLineWithoutWaitingPastTheCap)
{
    // Over the cap, the answer stalls right after: only stopping at the cap
    // ends the request before the client's own time limit.
    const QByteArray huge = "[" + QByteArray(HttpClient::maxAnswerBytes + 1024 * 1024, ' ') + "]";
    // Built from the client's own limit, so the expected text follows if the limit changes.
    const QString tooLarge
        = QStringLiteral("Error fetching services: the directory's answer is larger than %1 bytes")
              .arg(HttpClient::maxAnswerBytes);
    struct Case
    {
        const char *name;
        FixtureResponse response;
        QString line;
    };
    // The cap is met in two ways. The first answer announces its full length but sends only 1000
    // bytes, so the announced length has to be enough to refuse it. The chunked one announces no
    // length and stalls 256 KiB past the cap, so the bytes received have to be counted.
    const QList<Case> cases = {
        { "announced over the cap", FixtureResponse::partial(huge, 1000).withContentType("application/json"),
            tooLarge },
        { "chunked over the cap",
            FixtureResponse::partial(huge, HttpClient::maxAnswerBytes + 256 * 1024).withChunkedBody(),
            tooLarge },
        { "nested too deep", FixtureResponse::json(QByteArray(100000, '[') + QByteArray(100000, ']')), {} },
        { "null", FixtureResponse::json("null"), {} },
        { "wrong types", FixtureResponse::json(R"([{"name": 5}])"),
            "Error fetching services: a service without a name" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/api/services", c.response);
        test::ConsoleCapture console;
        start();
        ASSERT_TRUE(waitFor([&] { return launcher->directoryLine()->isVisible(); }));
        EXPECT_TRUE(launcher->serviceNames().isEmpty());
        // Exactly one line may carry the prefix, whatever the case. An empty expected line leaves
        // out only the check of its wording.
        const QStringList lines = console.lines().filter("Error fetching services: ");
        ASSERT_EQ(lines.size(), 1) << console.lines().join("\n").toStdString();
        if (!c.line.isEmpty()) {
            EXPECT_EQ(lines.first(), c.line);
        }
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        EXPECT_EQ(navigator.currentRoute()->screen(), launcher);
        navigator.pop();
    }
}

TEST_F(LauncherTest, ADirectoryOfThousandsMakesOnlyTheCardsAWindowCanShowAndTheKeysReachEveryService)
{
    QByteArray body = "[";
    // The names S0 to S2999 are all different, so no entry is merged into another and the service
    // count must be exactly 3000.
    for (int i = 0; i < 3000; ++i) {
        body += (i > 0 ? "," : "");
        body += R"({"name":"S)" + QByteArray::number(i)
            + R"(","url":"http://s.example/api/","logo":"l","icon":"i","primarycolor":"#102030"})";
    }
    server.route("/api/services", FixtureResponse::json(body + "]"));
    start();
    ASSERT_TRUE(waitFor([&] { return launcher->services().size() == 3000; }));
    // The number of cards follows the width of the row, not the 3000 services, so a card cannot be
    // taken to stand for one fixed service.
    EXPECT_LE(launcher->cards().size(), 16);
    EXPECT_GE(launcher->cards().size(), 12); // a row as wide as the largest window
    advance(0);
    // From index 0, 2999 steps reach the last service. No home exists for these names, so the
    // stored name is what shows which service was chosen.
    press(Qt::Key_Right, 2999);
    press(Qt::Key_Return);
    EXPECT_EQ(PreferenceStore().getString("api_name"), "S2999");
}

TEST_F(LauncherTest, WhileTheDirectoryIsDownALineSaysSoAndEachPeriodAsksAgainUntilTheCardsCome)
{
    server.route("/api/services", FixtureResponse::text("down", 503));
    server.route("/api/advertisements", FixtureResponse::text("down", 503));
    start();
    ASSERT_TRUE(waitFor([&] { return launcher->directoryLine()->isVisible(); }));
    EXPECT_EQ(launcher->directoryLine()->text(), "The service list could not be loaded. Trying again...");
    EXPECT_TRUE(launcher->cards().isEmpty());
    // Counts the requests for exactly this path since the log was last cleared. The comparison
    // adds 1 or 0 to the sum.
    auto count = [&](const QByteArray &path) {
        int n = 0;
        for (const auto &request : server.requests())
            n += request.path == path;
        return n;
    };

    // One request a period, not sooner.
    advance(4999);
    // The clock alone cannot show that no request was sent. A request made too early would need
    // this real time to reach the server and be counted.
    test::spin(100);
    EXPECT_EQ(count("/api/services"), 1);
    // 4999 + 1 completes the first period of 5000 ms, and with it the second request becomes due.
    advance(1);
    ASSERT_TRUE(waitFor([&] { return count("/api/services") == 2; }));
    EXPECT_TRUE(launcher->directoryLine()->isVisible());

    // The directory answers again: the cards and pictures come without a restart.
    server.route("/api/services", FixtureResponse::json(directory));
    server.route("/api/advertisements", FixtureResponse::json(R"([{"media_url": "a"}, {"media_url": "b"}])"));
    // The condition moves the clock itself: each poll lets another period pass, so an attempt that
    // still met the old answer is followed by a new one.
    ASSERT_TRUE(waitFor([&] {
        advance(5000);
        return launcher->cards().size() == 5 && launcher->advertisements().size() == 2;
    }));
    EXPECT_FALSE(launcher->directoryLine()->isVisible());
    settle(); // the cursor goes to the first card after the next frame
    press(Qt::Key_Right);
    EXPECT_EQ(launcher->cursor(), 1);

    // Loaded, it asks no more. (Which request met the mended directory depends
    // on when the server saw it, so count from here.)
    const int serviceRequests = count("/api/services");
    const int advertisementRequests = count("/api/advertisements");
    // Four whole periods, in which a launcher that still retried would have asked again.
    advance(20000);
    test::spin(100);
    EXPECT_EQ(count("/api/services"), serviceRequests);
    EXPECT_EQ(count("/api/advertisements"), advertisementRequests);
}

TEST_F(LauncherTest, AdvertisementsRotateEveryFiveSecondsWhileTheLauncherIsShown)
{
    server.route("/api/advertisements",
        FixtureResponse::json(R"([{"media_url": ")" + server.baseUrl().toUtf8()
            + R"(/a.png"}, {"media_url": "b"}, {"media_url": "c"}])"));
    start();
    // Checked before waiting for the list: the timer already runs while there is nothing to
    // rotate.
    EXPECT_EQ(launcher->advertisementTimer()->interval(), 5000);
    EXPECT_TRUE(launcher->advertisementTimer()->isActive());
    ASSERT_TRUE(waitFor([&] { return launcher->advertisements().size() == 3; }));
    EXPECT_EQ(launcher->advertisementIndex(), 0);
    advance(4999);
    EXPECT_EQ(launcher->advertisementIndex(), 0);
    QList<int> seen;
    // Completes the first 5000 ms, which moves the index from 0 to 1. Two more periods give 2 and
    // then 0 again, since there are three advertisements.
    advance(1);
    seen << launcher->advertisementIndex();
    for (int i = 0; i < 2; ++i) {
        advance(5000);
        seen << launcher->advertisementIndex();
    }
    EXPECT_EQ(seen, QList<int>({ 1, 2, 0 }));
}

// Three one-colour pictures on the server, the rotation's order.
class LauncherRotationTest : public LauncherTest
{
protected:
    // Runs after the base constructor, so its list replaces the empty one set there. The pictures
    // member already has its values here, although it is declared further down.
    LauncherRotationTest()
    {
        QByteArray list = "[";
        for (const auto &[name, colour] : pictures) {
            QImage image(64, 40, QImage::Format_RGB32);
            image.fill(colour);
            const QByteArray path = "/ads/" + QByteArray(name) + ".png";
            server.route(path, FixtureResponse::png(image));
            // The text starts as "[", one byte long, so a comma is added from the second entry on.
            if (list.size() > 1)
                list += ",";
            list += R"({"media_url": ")" + server.url(QString::fromLatin1(path)).toEncoded() + "\"}";
        }
        server.route("/api/advertisements", FixtureResponse::json(list + "]"));
    }
    QUrl ad(const char *name) const { return server.url("/ads/" + QString::fromLatin1(name) + ".png"); }
    // The background where no card or text lies, as the window shows it now.
    QColor drawn() const
    {
        const QImage frame = launcher->grab().toImage();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }

    // The order must match the list sent by the server, because the tests use advertisementIndex()
    // as an index into this array.
    const std::pair<const char *, QColor> pictures[3]
        = { { "red", Qt::red }, { "green", Qt::green }, { "blue", Qt::blue } };
    // How far into a period the next picture is prepared. This time plus the lead makes one full
    // interval, so the tests step through a period in these two parts.
    static constexpr int prepareAtMs
        = AndroidTVLauncher2::advertisementIntervalMs - AndroidTVLauncher2::advertisementLeadMs;
};

TEST_F(LauncherRotationTest, TheNextPictureIsDecodedShortlyBeforeItsTurnAndShowsAtOnce)
{
    start();
    ASSERT_TRUE(waitFor([&] { return launcher->heldAdvertisements() == QList<QUrl>({ ad("red") }); }));
    EXPECT_EQ(drawn(), QColor(Qt::red));

    // Starts from red and goes once round, so the last pass also covers the step from the end of
    // the list back to its start.
    for (const char *next : { "green", "blue", "red" }) {
        SCOPED_TRACE(next);
        const QUrl shown = launcher->shownAdvertisement();
        // Until shortly before the change only the shown picture is held.
        advance(prepareAtMs - 1);
        // Real time for a decode started too early to finish and show up among the held pictures.
        test::spin(50);
        EXPECT_EQ(launcher->heldAdvertisements(), QList<QUrl>({ shown }));
        advance(1);
        ASSERT_TRUE(waitFor([&] { return launcher->heldAdvertisements().size() == 2; }));
        // The picture on show comes first and the prepared one second, and preparing it must not
        // yet change what is shown.
        EXPECT_EQ(launcher->heldAdvertisements(), QList<QUrl>({ shown, ad(next) }));
        EXPECT_EQ(launcher->shownAdvertisement(), shown);

        // The turn: the next picture is drawn in the very frame, no black one between.
        clock.advance(AndroidTVLauncher2::advertisementLeadMs);
        // Nothing waits between the clock step and these checks, so the new picture has to be in
        // place as soon as the timer has fired.
        EXPECT_EQ(launcher->shownAdvertisement(), ad(next));
        EXPECT_EQ(drawn(), pictures[launcher->advertisementIndex()].second);
        // The picture that was on show is released at the turn, so two are held only during the
        // lead time.
        EXPECT_EQ(launcher->heldAdvertisements(), QList<QUrl>({ ad(next) }));
        settle();
    }
}

TEST_F(LauncherRotationTest, APictureNotReadyAtItsTurnLeavesTheShownOneUntilItIsAndAFailedOneShowsBlack)
{
    server.route("/ads/blue.png", FixtureResponse::text("gone", 404));
    start();
    // The list comes after the moment the next picture would be prepared.
    clock.advance(prepareAtMs);
    ASSERT_TRUE(waitFor([&] { return launcher->heldAdvertisements() == QList<QUrl>({ ad("red") }); }));
    // Completes the period, so the turn comes before the green picture has been fetched.
    clock.advance(AndroidTVLauncher2::advertisementLeadMs);
    // The index and the picture on show part here: the rotation has moved on to 1 while red is
    // still drawn.
    EXPECT_EQ(launcher->advertisementIndex(), 1);
    EXPECT_EQ(launcher->shownAdvertisement(), ad("red"));
    EXPECT_EQ(drawn(), QColor(Qt::red));
    ASSERT_TRUE(waitFor([&] { return launcher->shownAdvertisement() == ad("green"); }));
    EXPECT_EQ(drawn(), QColor(Qt::green));
    EXPECT_EQ(launcher->heldAdvertisements(), QList<QUrl>({ ad("green") }));

    // A picture that cannot be had: black at its turn, as the rotation goes on.
    advance(prepareAtMs);
    advance(AndroidTVLauncher2::advertisementLeadMs);
    // A failed picture still takes its turn: its address is reported as shown although no picture
    // is held for it, and that is why the background is black.
    ASSERT_TRUE(waitFor([&] { return launcher->shownAdvertisement() == ad("blue"); }));
    EXPECT_EQ(drawn(), QColor(Qt::black));
    EXPECT_TRUE(launcher->heldAdvertisements().isEmpty());
}

TEST_F(LauncherTest, StartWritesOnlyTheAbsentSubtitleDefaultsAndTheVersion)
{
    // A value set by the user earlier, which the start must leave alone. The other three keys are
    // absent and get their defaults.
    PreferenceStore().setInt("subtitle_size", 20);
    start();
    // The version is found out after the launcher is up, so this text stands in until it arrives.
    EXPECT_EQ(launcher->versionText(), "Loading...");
    PreferenceStore stored;
    EXPECT_EQ(stored.getInt("subtitle_size"), 20);
    EXPECT_EQ(stored.getInt("subtitle_color"), 1);
    EXPECT_EQ(stored.getInt("subtitle_background"), 0);
    EXPECT_EQ(stored.getBool("subtitle_enabled"), false);
    EXPECT_TRUE(test::waitUntil([&] { return launcher->versionText() == "Version: 1.0.0 (10000)"; }));
}

TEST_F(LauncherTest, WithAReadOnlyConfigurationFolderChoosingAServiceSaysSoOnceAndGoesOn)
{
    // Every start-up default is there already (one of the wrong type), so the
    // first write is the choice of a service.
    {
        // subtitle_color is left out here and put in by hand below as 1.5, a value that setInt()
        // could not write.
        PreferenceStore stored;
        stored.setInt("subtitle_size", 20);
        stored.setInt("subtitle_background", 0);
        stored.setBool("subtitle_enabled", false);
    }
    const QString file = PreferenceStore().fileName();
    {
        QFile edit(file);
        ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
        QByteArray bytes = edit.readAll();
        // The pattern must match the way the store formats its file. If it did not, nothing would
        // be replaced, and the check for "1.5" below would stop the test.
        bytes.replace("\"subtitle_size\": 20", "\"subtitle_color\": 1.5,\n    \"subtitle_size\": 20");
        // Emptied first, so that the edited text replaces the old content instead of following it.
        edit.resize(0);
        edit.write(bytes);
    }
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    ASSERT_TRUE(original.contains("1.5"));

    MyApp::reportStorageFailures(&navigator);
    // Has to come after the preparation above, which still writes to this folder.
    test::ReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
    start();
    ASSERT_TRUE(loaded(5));
    auto toasts = [&] {
        QStringList texts;
        for (const Toast *toast : navigator.window()->findChildren<Toast *>())
            texts << toast->text();
        return texts;
    };
    // Starting up wrote nothing. The 1.5 counts as present although it is not a whole number, so
    // no default replaces it.
    EXPECT_TRUE(toasts().isEmpty());
    press(Qt::Key_Return); // Varnel
    EXPECT_EQ(topName(), "home Varnel");
    // The program goes on with what it holds.
    EXPECT_EQ(urlAtOpen, "http://second.example/api/");
    // Choosing a service stores several keys, and every one of those writes fails, yet the user is
    // told only once.
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_TRUE(toasts().first().startsWith("Could not save your settings in "));

    // Later writes fail as well: still one line.
    PreferenceStore().setString("api_name", "Olvani Teskar");
    settle();
    EXPECT_EQ(toasts().size(), 1);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The failed writes must leave the old file byte for byte as it was, neither emptied nor half
    // written.
    EXPECT_EQ(after.readAll(), original);
    // The handler is set for all stores at once and shows its message through this test's
    // navigator, so it must not stay behind for later tests.
    PreferenceStore::setWriteFailureHandler({});
}

TEST_F(LauncherTest, WithAReadOnlyConfigurationFolderAndNoFileYetTheChosenServiceOpens)
{
    const QString file = PreferenceStore().fileName();
    QFile::remove(file);
    // The folder itself must exist to be made read-only; only the file is missing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    MyApp::reportStorageFailures(&navigator);
    test::ReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
    start(); // the subtitle defaults are the first write, and it fails
    ASSERT_TRUE(loaded(5));
    press(Qt::Key_Return); // Varnel
    EXPECT_EQ(topName(), "home Varnel");
    // The home is built after the store that wrote the choice has gone.
    EXPECT_EQ(urlAtOpen, "http://second.example/api/");
    // 33 is the default set at start. A new store still returns it without a file, so values that
    // could not be saved are kept in memory and shared between stores.
    EXPECT_EQ(PreferenceStore().getInt("subtitle_size"), 33);
    EXPECT_FALSE(QFile::exists(file));
    PreferenceStore::setWriteFailureHandler({});
}

TEST(LauncherIcons, IconPathsStayInsideTheIconFolder)
{
    // The name is put in lower case and its space becomes an underscore. A name with a slash gives
    // an empty path, as the next two checks show.
    EXPECT_EQ(AndroidTVLauncher2::iconAssetPath("Cadrix Video"), "assets/icons/cadrix_video.png");
    EXPECT_EQ(AndroidTVLauncher2::iconAssetPath("../images/icon"), "");
    EXPECT_EQ(AndroidTVLauncher2::iconAssetPath("a/b"), "");
    for (const char *name : { "Varnel", "Olvani Teskar", "Cadrix Video", "Drumel", "Nomix" })
        EXPECT_TRUE(ServiceCard(name, AndroidTVLauncher2::iconAssetPath(name)).hasIcon()) << name;
    // A service without an icon of its own still gets a card, which reports that it has none.
    EXPECT_FALSE(ServiceCard("Zed Plus", AndroidTVLauncher2::iconAssetPath("Zed Plus")).hasIcon());
}

} // namespace
