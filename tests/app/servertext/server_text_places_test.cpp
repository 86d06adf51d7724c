// Text the servers write (the directory, the update record, the catalogue,
// the account service) reaches the user in many places, in labels and in
// text that widgets draw themselves: each of them gets markup, control
// characters, a line break, an ampersand and a right-to-left override, and
// shows them as plain text that cannot act on the terminal, break its line,
// mark a shortcut or turn the text around it.
#include "app/orlo/FakeOrloPlugin.h"
#include "orlo/VideoController.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/FilterBox.h"
#include "skins/cadrix/SlideItemWidget.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/drumel/MovieDetailsScreen.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/TVDetailScreen.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/VarnelValues.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/ScrollList.h"
#include "ui/auth/ProfileItemWidget.h"
#include "ui/auth/SubscriptionItemWidget.h"
#include "ui/classic/GridFilterBar.h"
#include "ui/comment/CommentText.h"
#include "ui/comment/CommentWidget.h"
#include "ui/comment/Comments.h"
#include "ui/dialogs/SourceWidget.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ServiceCard.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButton.h"
#include "ui/player/PlayerControls.h"
#include "ui/player/PlayerMenu.h"
#include "ui/player/VideoPlayer2.h"
#include "ui/review/ReviewWidget.h"
#include "ui/review/Reviews.h"
#include "ui/serie/EpisodeCard.h"
#include "ui/serie/SeasonChip.h"
#include "ui/serie/Serie.h"
#include "updater/SplashScreen.h"
#include "widget/CastWidget.h"
#include "widget/ChannelWidget.h"
#include "widget/GenresDialog.h"
#include "widget/MovieWidget.h"
#include "widget/MoviesWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

const QChar kRlo(0x202E), kPdf(0x202C), kFsi(0x2068), kPdi(0x2069);

// Markup, a terminal's title and clear-screen sequences, a line break, an
// ampersand (a button's shortcut mark) and an override.
const QString hostile
    = QStringLiteral("<b>Bold</b>\x1b]0;pwned\x07\x1b[2J\r\nforged R&D") + kRlo + QStringLiteral("evil");

// A label, a tooltip, text a widget draws itself, a button's text, or a console line.
enum class Kind { label, toolTip, drawn, button, console };

struct Shown
{
    Kind kind;
    QString text;
    // What the label was set to, read while it lived.
    Qt::TextFormat format = Qt::PlainText;
    // A label or drawn text of several lines, which may keep the text's line breaks.
    bool wraps = false;
};

// What a button shows of its text: a doubled ampersand as one, a single one
// as the underline under the next character.
QString buttonShows(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        shown.append(text[i]);
    }
    return shown;
}

bool isDirectionMark(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void expectSafe(const Shown &shown)
{
    QString text = shown.kind == Kind::button ? buttonShows(shown.text) : shown.text;
    if (shown.kind == Kind::label) {
        EXPECT_EQ(shown.format, Qt::PlainText) << "markup would be rendered";
    }
    // Qt shows a tooltip that looks like markup as rich text: what the user reads is its plain text.
    if (shown.kind == Kind::toolTip && Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    SCOPED_TRACE(text.toStdString());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Text of several lines keeps the text's own line breaks, and nothing else below a space.
        const bool lineBreak
            = c == u'\n' && (shown.kind == Kind::label || shown.kind == Kind::drawn) && shown.wraps;
        EXPECT_FALSE(!lineBreak && (c < 0x20 || (c >= 0x7F && c <= 0x9F))) << "control character " << int(c);
        if (shown.kind == Kind::console) {
            EXPECT_FALSE(isDirectionMark(c)) << "direction mark " << int(c);
        }
    }
    // Nothing of the text is lost, and the markup reads as the characters it
    // is (in capitals where a place writes them so).
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Bold</b>"), Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("forged R&D"), Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("evil"), Qt::CaseInsensitive));
    // The override ends inside the text, and the server's text is isolated from what is around it
    // (a place may put words of its own before or after it).
    if (shown.kind != Kind::console) {
        const qsizetype override = text.indexOf(kRlo);
        ASSERT_GE(override, 0);
        const qsizetype closed = text.indexOf(kPdf, override);
        EXPECT_GT(closed, override);
        EXPECT_GE(text.lastIndexOf(kFsi, override), 0);
        EXPECT_GT(text.indexOf(kPdi, closed), closed);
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
    if (place == "classic series") {
        // Season and episode names on the chips, the cards and the play button; the cast's names and roles.
        const QJsonObject episode { { "id", 1 }, { "title", hostile }, { "description", "d" },
            { "sources", QJsonArray() } };
        const QJsonObject season { { "id", 1 }, { "title", hostile },
            { "episodes", QJsonArray { episode } } };
        server.routePrefix(
            "/api/season/by/serie/", FixtureResponse::json(QJsonDocument(QJsonArray { season }).toJson()));
        const QJsonObject actor { { "id", 1 }, { "name", hostile }, { "role", hostile }, { "image", "" } };
        server.routePrefix(
            "/api/role/by/poster/", FixtureResponse::json(QJsonDocument(QJsonArray { actor }).toJson()));
        Poster poster;
        poster.id = 1;
        poster.title = QStringLiteral("Serie");
        auto *serie = new classic::Serie(Qt::black, poster);
        push(serie, "/serie");
        advance(0); // the loads start on the clock
        EXPECT_TRUE(waitFor(
            [&] { return serie->seasonChip(0) && serie->episodeCard(0) && serie->castStrip()->member(0); }));
        if (!serie->seasonChip(0) || !serie->episodeCard(0) || !serie->castStrip()->member(0))
            return {};
        settle();
        const classic::CastWidget *member = serie->castStrip()->member(0);
        return { { { Kind::drawn, serie->seasonChip(0)->title() },
                     { Kind::drawn, serie->episodeCard(0)->title() },
                     { Kind::drawn, serie->button(0)->label() }, { Kind::drawn, member->nameText() },
                     { Kind::drawn, member->roleText() } },
            5 };
    }
    if (place == "comments and reviews") {
        const QJsonObject comment { { "id", 1 }, { "user", hostile }, { "image", "" }, { "created", hostile },
            { "enabled", true }, { "content", CommentText::encode(hostile) } };
        server.routePrefix(
            "/api/comments/by/", FixtureResponse::json(QJsonDocument(QJsonArray { comment }).toJson()));
        const QJsonObject review { { "id", 1 }, { "user", hostile }, { "image", "" }, { "created", hostile },
            { "content", hostile }, { "rating", 4 } };
        server.routePrefix(
            "/api/reviews/by/", FixtureResponse::json(QJsonDocument(QJsonArray { review }).toJson()));
        QList<Shown> shown;
        for (CommunityListScreen *screen : std::initializer_list<CommunityListScreen *> {
                 new Comments(12, false, "Orbit", "", "movie"), new Reviews(12, "Orbit", "", "movie") }) {
            push(screen, "/community");
            EXPECT_TRUE(waitFor([&] { return screen->hasData(); }));
            settle();
            if (const auto *row = qobject_cast<CommunityRow *>(screen->panel()->list()->item(0))) {
                shown.append({ Kind::drawn, row->userText() });
                shown.append({ Kind::drawn, row->createdText() });
                shown.append({ Kind::drawn, row->bodyText(), Qt::PlainText, true });
            }
            navigator.pop();
            settle();
        }
        return { shown, 6 };
    }
    if (place == "genre and source rows") {
        auto *page = new QWidget;
        push(page, "/rows");
        Genre genre;
        genre.title = hostile;
        auto *genreLine = new classic::GenreWidget(false, 0, 0, genre, page);
        auto *classicBar = new classic::GridFilterBar({ "a", "b", "c", "d", "e", "f" }, page);
        classicBar->setState(hostile, 1, 0, 0);
        auto *filterBox = new cadrix::FilterBox(page);
        filterBox->setText(hostile);
        Source source;
        source.title = hostile;
        source.type = hostile;
        auto *sourceRow = new SourceWidget(false, source, page);
        Poster poster = hostilePoster();
        poster.label = QStringLiteral("new");
        poster.sublabel = hostile;
        auto *row = new classic::MoviesWidget(
            hostile, { poster }, std::nullopt, -1, 0, 0, nullptr, Qt::black, page);
        int y = 0;
        for (QWidget *widget :
            std::initializer_list<QWidget *> { genreLine, classicBar, filterBox, sourceRow, row }) {
            widget->setGeometry(0, y, 1000, widget->sizeHint().height());
            widget->show();
            y += widget->height();
        }
        settle();
        const auto *card = row->findChild<classic::MovieWidget *>();
        return { { { Kind::drawn, genreLine->title() }, { Kind::drawn, classicBar->genreText() },
                     { Kind::drawn, filterBox->text() }, { Kind::drawn, sourceRow->titleText() },
                     { Kind::drawn, sourceRow->badgeText() }, { Kind::drawn, row->title() },
                     { Kind::drawn, card ? card->tabText() : QString() } },
            7 };
    }
    if (place == "Varnel genre box") {
        // The genre chosen in the panel, by keys, names the filter bar's box.
        const QJsonObject genre { { "id", 5 }, { "title", hostile } };
        server.routePrefix(
            "/api/genre/all/", FixtureResponse::json(QJsonDocument(QJsonArray { genre }).toJson()));
        auto *grid = new varnel::GridPage(varnel::values(), varnel::GridPage::Kind::Movies, Qt::red);
        push(grid, "/grid");
        EXPECT_TRUE(waitFor([&] { return grid->isDataShown() && grid->genres().size() == 2; }));
        press(Qt::Key_Down);
        press(Qt::Key_Return); // the genre box opens the panel
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(grid->genreIndex(), 1);
        return { { { Kind::drawn, grid->genreBoxText() } }, 1 };
    }
    if (place == "account rows and continue watching") {
        auto *page = new QWidget;
        push(page, "/rows");
        Subscription subscription;
        subscription.price = subscription.pack = subscription.date = subscription.expired = subscription.state
            = hostile;
        auto *history = new SubscriptionItemWidget(false, subscription, page);
        auto *profile = new ProfileItemWidget(false, QString(), QString(), QString(), {}, page);
        profile->setTexts(hostile, hostile);
        ContinueWatchingEntry entry;
        entry.poster = hostilePoster();
        Season season;
        season.title = hostile;
        Episode episode;
        episode.title = hostile;
        entry.season = season;
        entry.episode = episode;
        const skins::Style style;
        auto *card = new skins::ContinueWatchingCard(style, entry, page);
        int y = 0;
        for (QWidget *widget : std::initializer_list<QWidget *> { history, profile, card }) {
            widget->setGeometry(0, y, 600, widget->sizeHint().height());
            widget->show();
            y += widget->height();
        }
        settle();
        QList<Shown> shown;
        for (const QString &text : history->texts())
            shown.append({ Kind::drawn, text });
        shown.append({ Kind::drawn, profile->title() });
        shown.append({ Kind::drawn, profile->subtitle() });
        shown.append({ Kind::drawn, card->titleText() });
        shown.append({ Kind::drawn, card->episodeText() });
        delete card; // before the style it draws with
        return { shown, 9 };
    }
    if (place == "player buttons") {
        auto *page = new QWidget;
        push(page, "/player");
        auto *controls = new PlayerControls(ScreenStyle::Player(), page);
        controls->setGeometry(page->rect());
        PlayerControls::State state;
        state.title = QStringLiteral("Episode");
        state.nextTitle = hostile;
        controls->setState(state);
        controls->show();
        // The audio, subtitle and quality menus list names the stream and the catalogue give.
        auto *menu = new PlayerMenu(
            { QStringLiteral("Auto"), hostile }, QRect(500, 500, 40, 40), 0, ScreenStyle::Player(), page);
        menu->show();
        settle();
        const auto *next = controls->findChild<QPushButton *>("nextEpisode");
        return { { { Kind::button, next ? next->text() : QString() },
                     { Kind::button, menu->entry(1) ? menu->entry(1)->text() : QString() } },
            2 };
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
        "Olvani television detail, narrow", "player", "classic cards", "classic series",
        "comments and reviews", "genre and source rows", "Varnel genre box",
        "account rows and continue watching", "player buttons"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        QString name = QString::fromLatin1(info.param);
        name.remove(QRegularExpression("[^A-Za-z]"));
        return name.toStdString();
    });

} // namespace
