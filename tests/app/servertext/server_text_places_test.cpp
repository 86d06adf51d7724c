// Text the servers write (the directory, the update record, the catalogue)
// reaches the user in many places: each of them gets markup, control
// characters, a line break and a right-to-left override, and shows them as
// plain text that cannot act on the terminal, break its line or turn the
// text around it.
#include "app/orlo/FakeOrloPlugin.h"
#include "orlo/VideoController.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/SlideItemWidget.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/drumel/MovieDetailsScreen.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/TVDetailScreen.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ServiceCard.h"
#include "ui/player/VideoPlayer2.h"
#include "updater/SplashScreen.h"
#include "widget/ChannelWidget.h"
#include "widget/MovieWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

const QChar kRlo(0x202E), kPdf(0x202C), kFsi(0x2068), kPdi(0x2069);

// Markup, a terminal's title and clear-screen sequences, a line break and an override.
const QString hostile
    = QStringLiteral("<b>Bold</b>\x1b]0;pwned\x07\x1b[2J\r\nforged") + kRlo + QStringLiteral("evil");

enum class Kind { label, toolTip, drawn, console };

struct Shown
{
    Kind kind;
    QString text;
    // What the label was set to, read while it lived.
    Qt::TextFormat format = Qt::PlainText;
    bool wraps = false;
};

bool isDirectionMark(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void expectSafe(const Shown &shown)
{
    QString text = shown.text;
    if (shown.kind == Kind::label) {
        EXPECT_EQ(shown.format, Qt::PlainText) << "markup would be rendered";
    }
    // Qt shows a tooltip that looks like markup as rich text: what the user reads is its plain text.
    if (shown.kind == Kind::toolTip && Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    SCOPED_TRACE(text.toStdString());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // A label of several lines keeps the text's own line breaks, and nothing else below a space.
        const bool lineBreak = c == u'\n' && shown.kind == Kind::label && shown.wraps;
        EXPECT_FALSE(!lineBreak && (c < 0x20 || (c >= 0x7F && c <= 0x9F))) << "control character " << int(c);
        if (shown.kind == Kind::console) {
            EXPECT_FALSE(isDirectionMark(c)) << "direction mark " << int(c);
        }
    }
    // Nothing of the text is lost, and the markup reads as the characters it is.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Bold</b>")));
    EXPECT_TRUE(text.contains(QStringLiteral("forged")));
    EXPECT_TRUE(text.contains(QStringLiteral("evil")));
    // The override ends inside the text, and the text is isolated from what is around it.
    if (shown.kind != Kind::console) {
        const qsizetype override = text.indexOf(kRlo);
        ASSERT_GE(override, 0);
        EXPECT_GT(text.indexOf(kPdf, override), override);
        EXPECT_TRUE(text.startsWith(kFsi) && text.endsWith(kPdi));
    }
}

class ServerTextPlaces : public test::ScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The labels of `screen` that show the text.
    static QList<Shown> labelsShowing(const QWidget *screen, bool visibleOnly = false)
    {
        QList<Shown> found;
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            if (visibleOnly && !label->isVisibleTo(screen))
                continue;
            if (label->text().contains(QStringLiteral("Bold")))
                found.append({ Kind::label, label->text(), label->textFormat(), label->wordWrap() });
        }
        return found;
    }
    static QList<Shown> console(const test::ConsoleCapture &capture, const QString &containing = "Bold")
    {
        QList<Shown> lines;
        for (const QString &line : capture.lines()) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("forged"))) << "a forged console line";
            if (line.contains(containing))
                lines.append({ Kind::console, line });
        }
        return lines;
    }

    Poster hostilePoster() const
    {
        Poster poster;
        poster.id = 1;
        poster.title = hostile;
        poster.duration = hostile;
        Genre genre;
        genre.title = hostile;
        poster.genres = { genre };
        return poster;
    }

    // What each place shows of the text, and how many of them it must show.
    std::pair<QList<Shown>, int> showIn(const QString &place);
};

std::pair<QList<Shown>, int> ServerTextPlaces::showIn(const QString &place)
{
    if (place == "splash") {
        const QJsonObject record { { "versionCode", hostile }, { "minSupport", hostile } };
        server.route("/api/latest-update", FixtureResponse::json(QJsonDocument(record).toJson()));
        navigator.setNamedRoutes({ { "/home", [] { return new QWidget; } } });
        test::ConsoleCapture capture;
        auto *splash = new SplashScreen;
        push(splash, "/");
        EXPECT_TRUE(waitFor([&] { return routeNames() == QStringList({ "/home" }); }));
        return { console(capture), 2 };
    }
    if (place == "launcher") {
        const QJsonObject service { { "name", hostile }, { "url", "http://example.com/api/" },
            { "logo", "l" }, { "icon", "i" }, { "primarycolor", "#112233" } };
        server.route("/api/services", FixtureResponse::json(QJsonDocument(QJsonArray { service }).toJson()));
        server.route("/api/advertisements", FixtureResponse::json("[]"));
        auto *launcher
            = new AndroidTVLauncher2([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
        push(launcher, "/home");
        EXPECT_TRUE(waitFor([&] { return launcher->cards().size() == 1; }));
        if (launcher->cards().size() != 1)
            return {};
        test::ConsoleCapture capture;
        press(Qt::Key_Return);
        QList<Shown> shown = console(capture);
        EXPECT_EQ(capture.lines().size(), 3);
        const ServiceCard *card = launcher->cards().first();
        shown.append({ Kind::drawn, card->name() });
        shown.append({ Kind::drawn, card->accessibleName() });
        return { shown, 5 };
    }
    if (place == "slides") {
        Slide slide;
        slide.title = hostile;
        auto *page = new QWidget;
        push(page, "/slides");
        // Drumel draws the title above its buttons, Nomix in its watch chip.
        for (const cadrix::CadrixValues *values : { &drumel::values(), &nomix::values() }) {
            auto *item = new cadrix::SlideItemWidget(*values, slide, page);
            item->setGeometry(0, 0, 800, 320);
            item->show();
        }
        settle();
        return { labelsShowing(page), 2 };
    }
    if (place == "Cadrix movie detail") {
        auto *detail = new cadrix::CadrixMovieDetailsScreen(hostilePoster());
        push(detail, "/movie");
        settle();
        return { labelsShowing(detail), 3 }; // title, the line with the duration, genres
    }
    if (place == "Drumel and Nomix movie detail") {
        auto *detail = new drumel::MovieDetailsScreen(hostilePoster(), nomix::values());
        push(detail, "/movie");
        settle();
        return { labelsShowing(detail), 2 }; // title, the line with the genres
    }
    if (place == "Olvani television detail, narrow") {
        navigator.resize(700, 640);
        Channel channel;
        channel.id = 1;
        channel.title = hostile;
        channel.description = hostile;
        auto *detail = new olvani::TVDetailScreen(channel);
        push(detail, "/tv");
        settle();
        // The wide arrangement's labels are there too, hidden.
        const QList<Shown> shown = labelsShowing(detail, true);
        return { shown, 3 }; // title, the description with the rating, the description
    }
    if (place == "player") {
        engine::Engine engine;
        test::FakeOrloPlugin plugin { engine };
        push(new QWidget, "/");
        Poster poster = hostilePoster();
        Source source;
        source.url = server.baseUrl() + "/v/playlist.m3u8";
        auto *player
            = new VideoPlayer2(&engine, 0, { source }, "v", VideoPlayer2::Options { poster, {}, {}, {} });
        push(player, "/player");
        // Reports reach the screen once its player listens and has been asked to open.
        EXPECT_TRUE(waitFor([&] { return plugin.count("open") == 1; }));
        test::ConsoleCapture capture;
        // The player's own errors quote what the server said.
        plugin.event(*player->controller()->id(),
            test::orloEvent("error",
                { { engine::EncodableValue("value"), engine::EncodableValue(hostile.toStdString()) } }));
        EXPECT_TRUE(waitFor([&] { return !console(capture).isEmpty(); }));
        QList<Shown> shown = labelsShowing(player);
        const auto *title = player->findChild<QLabel *>("title");
        shown.append({ Kind::toolTip, title ? title->toolTip() : QString() });
        shown.append(console(capture));
        // Players leave while the engine they talk to still exists.
        navigator.pop();
        settle();
        return { shown, 3 };
    }
    if (place == "classic cards") {
        Channel channel;
        channel.title = hostile;
        classic::MovieWidget movie(false, hostilePoster());
        classic::ChannelWidget channelCard(false, channel);
        return { { { Kind::toolTip, movie.toolTip() }, { Kind::toolTip, channelCard.toolTip() } }, 2 };
    }
    ADD_FAILURE() << "no such place";
    return {};
}

TEST_P(ServerTextPlaces, ShowServerTextAsPlainTextThatStaysInItsPlace)
{
    const auto [shown, expected] = showIn(QString::fromLatin1(GetParam()));
    EXPECT_EQ(shown.size(), expected);
    for (const Shown &one : shown)
        expectSafe(one);
}

INSTANTIATE_TEST_SUITE_P(Places, ServerTextPlaces,
    ::testing::Values("splash", "launcher", "slides", "Cadrix movie detail", "Drumel and Nomix movie detail",
        "Olvani television detail, narrow", "player", "classic cards"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        QString name = QString::fromLatin1(info.param);
        name.remove(QRegularExpression("[^A-Za-z]"));
        return name.toStdString();
    });

} // namespace
