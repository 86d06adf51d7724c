/*
 * Checks what the player's menus show and what choosing an entry does, along with the labels and
 * the subtitle decoding behind them. The label tests call static functions directly. The menu
 * tests open a player page on fixture streams, feed it plug-in events through ready() and
 * position(), then pick entries by their visible text with openMenu() and choose(). Results are
 * read back from the recorded plug-in calls, from the fixture server's request count and from the
 * page itself. Calls reach the plug-in asynchronously, so an expected one is awaited with
 * waitUntil(), and an unwanted one is ruled out after a spin().
 */
#include "PlayerTestFixture.h"
#include "orlo/VideoControllerAudioInfo.h"
#include "toolkit/SubtitleOverlay.h"
#include "toolkit/SubtitleParser.h"
#include "ui/player/PlayerLabels.h"

#include <QStringEncoder>

using namespace corvane;
using corvane::engine::encodableInt;
using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::test::FixtureResponse;
using corvane::test::playerSource;
using corvane::test::waitUntil;

namespace {

TEST(PlayerLabelsTest, BitRatesAndTrackNames)
{
    // The unit changes at 1024 and at 1048576, and the number is rounded to a whole one: 1536 /
    // 1024 = 1.5 gives 2kbps, while 1535 gives 1kbps. Rounding does not carry into the next unit,
    // so 1048575 reads 1024kbps and not 1mbps.
    const std::vector<std::pair<qint64, QString>> rates { { 0, "0bps" }, { 1023, "1023bps" },
        { 1024, "1kbps" }, { 1536, "2kbps" }, { 1535, "1kbps" }, { 96000, "94kbps" }, { 128000, "125kbps" },
        { 1048575, "1024kbps" }, { 1048576, "1mbps" }, { 1572864, "2mbps" } };
    for (const auto &[bits, text] : rates)
        EXPECT_EQ(PlayerLabels::formatBitRate(bits), text) << bits;

    struct Track
    {
        std::optional<QString> language;
        std::optional<qint64> bitRate;
        QString label;
    };
    // A known two-letter code becomes an English name whatever its case. Text without a known name
    // is shown in lower case, so "French" turns into "french". The bit rate follows without a
    // space, and a missing one adds nothing.
    for (const Track &t : { Track { "EN", 128000, "English125kbps" }, Track { "qaa", {}, "qaa" },
             Track { {}, {}, "Unknown" }, Track { {}, 2048, "Unknown2kbps" }, Track { "en-us", {}, "en-us" },
             Track { "French", {}, "french" }, Track { "zu", 500, "Zulu500bps" } }) {
        VideoControllerAudioInfo info;
        info.language = t.language;
        info.bitRate = t.bitRate;
        EXPECT_EQ(PlayerLabels::audioTrackLabel(info), t.label) << t.label.toStdString();
    }
    // Three-letter codes are not translated: "fre" stays as it is although "fr" becomes French.
    // The word "Unknown" is lower-cased here like other unmapped text, unlike the capitalised
    // label of an audio track that has no language at all.
    for (const auto &[language, label] : std::vector<std::pair<QString, QString>> {
             { "Unknown", "unknown" }, { "fr", "French" }, { "DE", "German" }, { "fre", "fre" } })
        EXPECT_EQ(PlayerLabels::subtitleLabel({ language, false, {} }), label);

    // Whole rates keep one decimal, 1.0x and 2.0x, while 0.75 and 1.25 keep both of theirs. The
    // order is the one the speed menu shows.
    QStringList speeds;
    for (double rate : PlayerLabels::speedRates())
        speeds << PlayerLabels::speedLabel(rate);
    EXPECT_EQ(speeds, QStringList({ "0.5x", "0.75x", "1.0x", "1.25x", "1.5x", "2.0x" }));
}

TEST(PlayerLabelsTest, QualityChoices)
{
    // Both the directory and the file name carry 1080, and both have to change for the 720p entry.
    EXPECT_EQ(VideoPlayer2::resolutionOptionsFor("http://h/1080/v_1080.m3u8"),
        (QList<VideoResolution> {
            { "1080p", "http://h/1080/v_1080.m3u8" }, { "720p", "http://h/720/v_720.m3u8" } }));
    // With no 1080 in the address there is nothing to replace, so both entries carry the same
    // address.
    EXPECT_EQ(VideoPlayer2::resolutionOptionsFor("http://h/v.m3u8"),
        (QList<VideoResolution> { { "1080p", "http://h/v.m3u8" }, { "720p", "http://h/v.m3u8" } }));
}

// The byte-order mark decides first, then valid UTF-8, then the named
// charset, then Latin-1.
TEST(PlayerLabelsTest, SubtitleFileEncodings)
{
    // In Latin-1, Ç and ë are single bytes above 0x7F, here followed by an ASCII character. That
    // sequence is not valid UTF-8, so the Latin-1 cases really do get past the UTF-8 check.
    const QString text = QStringLiteral("Ça va, Zoë ?");
    // QStringEncoder writes no byte-order mark by default, which is why the cases below put it in
    // front by hand.
    QStringEncoder utf16le(QStringConverter::Utf16LE);
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    const QByteArray latin1 = text.toLatin1();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QByteArray contentType;
    };
    // ISO-8859-1 accepts any bytes, so a decoder that believed the header first would turn the two
    // UTF-8 bytes of Ç into two characters. For this text windows-1252 and Latin-1 agree, hence
    // the same result with and without a named charset.
    const Case cases[] = {
        { "UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), "text/plain; charset=iso-8859-1" },
        { "UTF-16LE with a mark", "\xFF\xFE" + QByteArray(utf16le.encode(text)), "" },
        { "UTF-16BE with a mark", "\xFE\xFF" + QByteArray(utf16be.encode(text)), "" },
        { "plain UTF-8 against a wrong charset", text.toUtf8(), "text/plain; charset=iso-8859-1" },
        { "plain UTF-8", text.toUtf8(), "application/x-subrip" },
        { "Latin-1 named", latin1, "text/plain; charset=\"windows-1252\"" },
        { "Latin-1 unnamed", latin1, "application/octet-stream" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubtitleParser::decodeText(c.bytes, c.contentType), text) << c.name;
}

// Adds nothing to the shared fixture. TEST_F takes the suite name from the class, so the menu
// tests are listed under a name of their own.
class PlayerMenusTest : public corvane::test::PlayerTestFixture
{
};

TEST_F(PlayerMenusTest, AudioMenuListsTheTracksAndOverridesThem)
{
    auto player = open({ playerSource(url("/a/playlist.m3u8")) });
    // The stream has not reported any tracks yet, so the menu holds a single placeholder, and
    // choosing that must not reach the plug-in.
    EXPECT_EQ(openMenu(*player, "audioMenu"), QStringList { "No Audio Tracks Available" });
    choose(*player, "No Audio Tracks Available");
    // A count of zero proves something only after the event loop has had time to deliver a call.
    test::spin(50);
    EXPECT_EQ(plugin.count("overrideTrack"), 0);

    // The keys join group and track with a dot: "1.1" comes back below as groupId 1 and trackId 1.
    // The empty map is a track with neither language nor bit rate.
    ready(*player, 60000,
        EncodableMap {
            { EncodableValue("1.0"),
                EncodableValue(EncodableMap { { EncodableValue("language"), EncodableValue("en") },
                    { EncodableValue("bitRate"), encodableInt(96000) } }) },
            { EncodableValue("1.1"), EncodableValue(EncodableMap {}) },
        });
    EXPECT_EQ(openMenu(*player, "audioMenu"), QStringList({ "Auto", "English94kbps", "Unknown" }));
    choose(*player, "Unknown");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("overrideTrack") == 1; }));
    const auto *call = plugin.last("overrideTrack");
    EXPECT_EQ(call->arguments.find("groupId")->toInt(), 1);
    EXPECT_EQ(call->arguments.find("trackId")->toInt(), 1);
    EXPECT_EQ(*call->arguments.find("enabled"), EncodableValue(true));

    // Auto is not a track. It sends overrideTrack once more with enabled set to false, which lifts
    // the earlier choice.
    openMenu(*player, "audioMenu");
    choose(*player, "Auto");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("overrideTrack") == 2; }));
    EXPECT_EQ(*plugin.last("overrideTrack")->arguments.find("enabled"), EncodableValue(false));
}

TEST_F(PlayerMenusTest, ATapBesideAMenuOnlyClosesIt)
{
    auto player = open({ playerSource(url("/m/playlist.m3u8")) });
    ready(*player, 60000);
    openMenu(*player, "speedMenu");
    // The QPointer turns null if the menu is deleted, so the check after the click holds for a
    // menu that is hidden as well as for one already destroyed.
    QPointer<PlayerMenu> menu = player->openMenu();
    ASSERT_FALSE(menu.isNull());
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
    // The tap must not also count as a tap on the picture, since that would hide the controls.
    EXPECT_TRUE(player->showControls());
    test::spin(50);
    EXPECT_EQ(plugin.count("setSpeed"), 0);
}

TEST_F(PlayerMenusTest, SpeedMenuSetsTheRate)
{
    auto player = open({ playerSource(url("/sp/playlist.m3u8")) });
    ready(*player, 60000);
    EXPECT_EQ(
        openMenu(*player, "speedMenu"), QStringList({ "0.5x", "0.75x", "1.0x", "1.25x", "1.5x", "2.0x" }));
    // The list opens well above its button.
    const QRect list = player->openMenu()->findChild<QWidget *>("menuList")->geometry();
    // mapTo() gives the button's top-left corner in the player's coordinates. y grows downwards,
    // so the smaller value is the higher place.
    EXPECT_LT(list.top(), visibleButton(*player, "speedMenu")->mapTo(player, QPoint()).y());
    choose(*player, "1.5x");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("setSpeed") == 1; }));
    EXPECT_EQ(player->controller()->speed.value(), 1.5);
}

TEST_F(PlayerMenusTest, SubtitleMenuShowsTheChosenFileAndDisableRemovesIt)
{
    // A subtitle file is named by language and ID: the first track leads to fr-1.srt. The second
    // has no language, which puts "null" in the file name and "unknown" in the menu.
    server.route("/sub/mediainfo.json",
        FixtureResponse::json(R"([{"@type":"Text","ID":"1","Language":"fr"},{"@type":"Text","ID":"2"}])"));
    server.route("/sub/sub-titles/fr-1.srt",
        FixtureResponse::text("1\n00:00:01,000 --> 00:00:02,000\n<b>Bonjour</b>\n\n"
                              "2\n00:00:01,500 --> 00:00:03,000\nÇa va ?\n"));
    // The body is a well-formed subtitle file, so it is the 404 status that has to keep it off the
    // screen.
    server.route(
        "/sub/sub-titles/null-2.srt", FixtureResponse::text("1\n00:00:01,000 --> 00:00:09,000\nGone\n", 404));
    auto player = open({ playerSource(url("/sub/playlist.m3u8")) });
    ready(*player, 60000);
    // The options come from mediainfo.json, which is fetched in the background. A menu opened
    // before they arrive would lack the two languages.
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 2; }));
    EXPECT_EQ(openMenu(*player, "subtitleMenu"), QStringList({ "Disable", "French", "unknown" }));
    choose(*player, "French");
    ASSERT_TRUE(waitUntil([&] { return player->subtitleCues().has_value(); }));
    // At 1800 ms both cues are due, 1000 to 2000 and 1500 to 3000. The layer shows the one that
    // started later.
    position(*player, 1800);
    auto *layer = player->findChild<SubtitleOverlay *>("subtitleLayer");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->currentText(), QStringLiteral("Ça va ?"));

    // An error page is not a subtitle file: what shows stays.
    openMenu(*player, "subtitleMenu");
    choose(*player, "unknown");
    // Requests count from the start of the test: mediainfo.json, fr-1.srt and now null-2.srt. The
    // spin then leaves time for the 404 to be handled.
    ASSERT_TRUE(server.waitForRequests(3));
    test::spin(200);
    EXPECT_EQ(layer->currentText(), QStringLiteral("Ça va ?"));

    openMenu(*player, "subtitleMenu");
    choose(*player, "Disable");
    // Disable takes effect within the click, so nothing is awaited here.
    EXPECT_FALSE(player->subtitleCues().has_value());
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(PlayerMenusTest, TheNewestSubtitleChoiceWins)
{
    server.route("/late/mediainfo.json",
        FixtureResponse::json(
            R"([{"@type":"Text","ID":"1","Language":"en"},{"@type":"Text","ID":"2","Language":"de"}])"));
    server.route("/late/sub-titles/en-1.srt",
        FixtureResponse::text("1\n00:00:00,000 --> 00:00:09,000\nslow\n").withDelay(1500));
    server.route(
        "/late/sub-titles/de-2.srt", FixtureResponse::text("1\n00:00:00,000 --> 00:00:09,000\nquick\n"));
    auto player = open({ playerSource(url("/late/playlist.m3u8")) });
    ready(*player, 60000);
    // Both files hold one cue from 0 to 9000 ms, so at 1000 ms whichever file is in use shows its
    // text.
    position(*player, 1000);
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 2; }));
    auto *layer = player->findChild<SubtitleOverlay *>("subtitleLayer");

    openMenu(*player, "subtitleMenu");
    choose(*player, "English");
    openMenu(*player, "subtitleMenu");
    choose(*player, "German");
    ASSERT_TRUE(waitUntil([&] { return layer->currentText() == QLatin1String("quick"); }));
    // The slow answer arrives afterwards (1.5 s after its request) and changes nothing.
    ASSERT_TRUE(server.waitForRequests(3));
    // The spin outlasts the 1.5 s delay, so a stale answer that was still accepted would have
    // replaced the text by now.
    test::spin(2500);
    EXPECT_EQ(layer->currentText(), QStringLiteral("quick"));

    // "Disable" while a file is on its way: the layer stays off.
    openMenu(*player, "subtitleMenu");
    choose(*player, "English");
    openMenu(*player, "subtitleMenu");
    choose(*player, "Disable");
    // The English file is requested afresh, which makes four requests. Waiting for it shows that a
    // download was under way when Disable was chosen.
    ASSERT_TRUE(server.waitForRequests(4));
    test::spin(2500);
    EXPECT_FALSE(player->subtitleCues().has_value());
}

TEST_F(PlayerMenusTest, QualityChangeRestartsAtThePositionReachedElseAtTheSavedOne)
{
    const QString stream = url("/q/1080/playlist.m3u8");
    // Saved places are stored under "resume_" plus the address of the item. 5000 differs from the
    // 30000 reached later, so each seek shows where its position came from.
    PreferenceStore().setInt(QStringLiteral("resume_") + stream, 5000);
    auto player = open({ playerSource(stream) });
    ready(*player, 60000);
    ASSERT_EQ(lastSeek(), 5000); // resumed
    position(*player, 30000);
    // Kept before the change, because the dispose call is checked against the player that gets
    // replaced.
    const int64_t firstId = playerId(*player);

    EXPECT_EQ(openMenu(*player, "qualityMenu"), QStringList({ "1080p", "720p" }));
    choose(*player, "720p");
    EXPECT_TRUE(player->isLoading());
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(plugin.last("dispose")->arguments, encodableInt(firstId));
    EXPECT_EQ(
        plugin.last("open")->arguments.find("value")->toString(), url("/q/720/playlist.m3u8").toStdString());
    // The first seek was the resume to 5000. This second one is sent before the new stream reports
    // a duration, as ready() has not been called for it yet.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 2; }));
    EXPECT_EQ(lastSeek(), 30000);
    // The change creates a new controller, and the view has to be moved to it, or it would stay
    // attached to the disposed one.
    EXPECT_EQ(player->view()->controller(), player->controller());

    // The new stream's duration arrives: the old saved position is not applied.
    ready(*player, 60000);
    EXPECT_FALSE(player->isLoading());
    test::spin(50);
    EXPECT_EQ(plugin.count("seekTo"), 2);

    // The list still offers the way back to the address of the item.
    EXPECT_EQ(openMenu(*player, "qualityMenu"), QStringList({ "1080p", "720p" }));
    // The entries are derived from the item's own address, not from the variant now playing. A
    // list built from the 720 address would contain no 1080 to replace, and both entries would
    // lead to 720p.
    choose(*player, "1080p");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 3; }));
    EXPECT_EQ(plugin.last("open")->arguments.find("value")->toString(), stream.toStdString());

    // Changed before the stream first reported itself: no place was reached
    // yet, so the saved one applies once the new stream reports its duration.
    leave();
    // Starts the counts again, so the two opens and the single seek below belong to the second
    // page alone.
    plugin.calls.clear();
    const QString unloaded = url("/r/1080/playlist.m3u8");
    PreferenceStore().setInt(QStringLiteral("resume_") + unloaded, 5000);
    player = open({ playerSource(unloaded) });
    playerId(*player);
    openMenu(*player, "qualityMenu");
    choose(*player, "720p");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(
        plugin.last("open")->arguments.find("value")->toString(), url("/r/720/playlist.m3u8").toStdString());
    // This is the first report of any stream on this page. Its duration lets the saved 5000 be
    // applied, and the count of one shows that the replaced player did not seek.
    ready(*player, 60000);
    ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 1; }));
    EXPECT_EQ(lastSeek(), 5000);
}

} // namespace
