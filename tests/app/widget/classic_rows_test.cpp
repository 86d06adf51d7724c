/*
 * Tests the building blocks of the classic screens one by one: card rows, side panels, summary
 * texts and cast items. Most tests place a piece on a page pushed on the navigator, click it, move
 * the clock and read a log of what was opened. The log is filled by stub builders installed in
 * ClassicRoutes, which the fixture puts back at the end. Pieces draw the cursor they are given, so
 * tests pass new positions in and look at which cards or lines are lit. The cast tests need no
 * page and use the widget alone.
 */
#include "support/ScreenTest.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ScrollListController.h"
#include "widget/CastWidget.h"
#include "widget/CategoriesDialog.h"
#include "widget/ChannelWidget.h"
#include "widget/ChannelsWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/CountriesDialog.h"
#include "widget/GenresDialog.h"
#include "widget/MovieShortDetailMiniWidget.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/MovieWidget.h"
#include "widget/MoviesWidget.h"
#include "widget/PanelLine.h"
#include "widget/SummaryParts.h"
#include "widget/SummaryText.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::classic {
namespace {

// Sets only id, title and type. Tests rely on the rest being absent: without an image a card shows
// its error view, and without facts the summary texts are empty or blank.
Poster poster(qint64 id, const QString &type = QStringLiteral("movie"))
{
    Poster p;
    p.id = id;
    p.title = QStringLiteral("Poster %1").arg(id);
    p.type = type;
    return p;
}

Channel channel(qint64 id)
{
    Channel c;
    c.id = id;
    c.title = QStringLiteral("Channel %1").arg(id);
    return c;
}

// A page holding the pieces under test, with stand-in detail screens that
// say what they were opened with.
class ClassicPieces : public test::ScreenTest
{
protected:
    void SetUp() override
    {
        ClassicRoutes::Builders builders;
        builders.movie = [this](const QColor &c, const Poster &p) { return stand("Movie", c, p.title); };
        builders.serie = [this](const QColor &c, const Poster &p) { return stand("Serie", c, p.title); };
        builders.channel = [this](const Channel &ch) { return stand("ChannelDetail", {}, ch.title); };
        // The builders must be in place before a test clicks anything, since a tap looks for its
        // detail screen there.
        previous = ClassicRoutes::install(builders);
        page = new QWidget;
        new QVBoxLayout(page);
        push(page, QStringLiteral("/page"));
    }
    void TearDown() override { ClassicRoutes::install(previous); }

    // Writes one log entry such as "Movie Poster 7 #00ff00". Channels come without an accent, so
    // their invalid colour is left out of the text.
    QWidget *stand(const char *name, const QColor &accent, const std::optional<QString> &title)
    {
        opened << QString::fromLatin1(name) + ' ' + title.value_or(QString())
                + (accent.isValid() ? ' ' + accent.name() : QString());
        auto *screen = new QWidget;
        screen->setObjectName(QString::fromLatin1(name));
        return screen;
    }
    template <class T> T *add(T *piece)
    {
        // The layout makes the page the parent of the piece, and settling afterwards gives it a
        // real size before a test clicks on it.
        page->layout()->addWidget(piece);
        settle();
        return piece;
    }

    QWidget *page = nullptr;
    QStringList opened;
    ClassicRoutes::Builders previous;
    ScrollListController controller;
};

// Returns every lit column instead of the first one, so a test also notices two cards lit at once.
QList<int> focusedCards(const CardRow *row)
{
    QList<int> focused;
    for (int i = 0; i < row->count(); ++i) {
        if (row->card(i)->isFocused())
            focused << i;
    }
    return focused;
}

TEST_F(ClassicPieces, ARowHighlightsTheScreensCursorOnlyOnItsOwnRow)
{
    const QList<Poster> posters { poster(1), poster(2), poster(3) };
    // The middle of the three numbers is the cursor's column. The outer two are the cursor's row
    // and the row's own index; both are 2, so the row starts lit with card 1.
    auto *row = add(new MoviesWidget("Action", posters, std::nullopt, 2, 1, 2, &controller, Qt::red));
    EXPECT_TRUE(row->isRowFocused());
    EXPECT_EQ(focusedCards(row), QList<int>({ 1 }));
    // The cursor goes to row 1 while this row is number 2, so the title and all cards go dark
    // although column 1 exists here.
    row->setCursor(1, 1);
    EXPECT_FALSE(row->isRowFocused());
    EXPECT_TRUE(focusedCards(row).isEmpty());
    // A column past the last card: the title is lit, no card is.
    row->setCursor(2, 7);
    EXPECT_TRUE(row->isRowFocused());
    EXPECT_TRUE(focusedCards(row).isEmpty());
}

// A title of 3 % of the window height keeps its whole line above the cards on
// a tall window.
TEST_F(ClassicPieces, ARowTitleFitsAboveItsCardsAtEverySize)
{
    auto *row = add(new MoviesWidget("Mystery", { poster(1) }, std::nullopt, 0, 0, 0, nullptr, Qt::red));
    for (const QSize size : { QSize(1024, 640), QSize(1920, 1080) }) {
        navigator.resize(size);
        settle();
        // The fraction is cut off, not rounded: a height of 640 gives 19 from 19.2, and 1080 gives
        // 32 from 32.4.
        EXPECT_EQ(row->titleFont().pixelSize(), int(size.height() * 0.03)) << size.height();
        EXPECT_GE(row->titleRect().height(), QFontMetrics(row->titleFont()).height()) << size.height();
        EXPECT_GE(row->titleRect().top(), 0);
        // QRect::bottom() is the last row inside the rectangle, so a strict comparison means that
        // title and list share no pixel row.
        EXPECT_LT(row->titleRect().bottom(), row->list()->geometry().top()) << size.height();
        EXPECT_LE(row->list()->geometry().bottom(), row->rect().bottom()) << size.height();
    }
}

TEST_F(ClassicPieces, ATappedCardLightsInItsRowAloneAndOpensByTheDetailRuleLater)
{
    const QList<Poster> posters { poster(1), poster(2), poster(3, "serie") };
    auto *other = add(new MoviesWidget("Other", posters, 13, 0, 0, 0, nullptr, Qt::red));
    // Cursor row and row index differ here, so no card of this row is lit before the click.
    auto *row = add(new MoviesWidget("Action", posters, 13, 0, 0, 1, &controller, Qt::blue));
    click(row->card(2));
    EXPECT_EQ(focusedCards(row), QList<int>({ 2 }));
    // The other row stays lit at card 0: a tap changes the highlight of its own row only, and the
    // cursor of the remaining rows is left to whoever calls setCursor.
    EXPECT_EQ(focusedCards(other), QList<int>({ 0 }));
    EXPECT_TRUE(opened.isEmpty());
    // A second tap while the first waits is ignored.
    click(row->card(0));
    EXPECT_EQ(focusedCards(row), QList<int>({ 2 }));
    // 249 and then 1 more place the opening at exactly 250 after the first click.
    advance(249);
    EXPECT_TRUE(opened.isEmpty());
    advance(1);
    // The third poster is typed "serie", and the colour is the blue of the tapped row, not the red
    // of the other one.
    EXPECT_EQ(opened, QStringList({ "Serie Poster 3 #0000ff" }));
    // The detail screen's route is listed under the class name of its widget, here a plain
    // QWidget.
    EXPECT_EQ(routeNames(), QStringList({ "/page", "QWidget" }));
    advance(1000);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ClassicPieces, ATapOnAPageThatIsCoveredOrGoneOpensNothing)
{
    auto *row = add(new ChannelsWidget({ channel(1), channel(2) }, "TV channels", 15, 0, 0, 0, &controller));
    click(row->card(1));
    push(new QWidget, "/over");
    // The full delay passes while the other page is on top, so the tap is dropped for good and
    // does not fire after the pop.
    advance(250);
    EXPECT_TRUE(opened.isEmpty());
    navigator.pop();
    settle();

    auto *second = new QWidget;
    new QVBoxLayout(second);
    push(second, "/second");
    auto *gone = new ChannelsWidget({ channel(3) }, "Related Channels", 13, 1, 0, 1, nullptr);
    second->layout()->addWidget(gone);
    // This row goes away with its page before the delay is over, and the pending tap must end with
    // it.
    click(gone->card(0));
    navigator.pop();
    settle();
    advance(250);
    EXPECT_TRUE(opened.isEmpty());
    // The same row was tapped earlier without effect; a new tap must work, so a dropped one may
    // not leave the row blocked.
    click(row->card(0));
    advance(250);
    EXPECT_EQ(opened, QStringList({ "ChannelDetail Channel 1" }));
}

TEST_F(ClassicPieces, CardsShowTheErrorViewWithoutAPictureAndATabOnlyWithBothLabels)
{
    Poster both = poster(1);
    both.label = "New";
    both.sublabel = "4K";
    Poster labelOnly = poster(2);
    labelOnly.label = "New";
    Poster sublabelOnly = poster(3);
    sublabelOnly.sublabel = "4K";
    auto *row
        = add(new MoviesWidget("Row", { both, labelOnly, sublabelOnly }, 13, 0, 0, 0, nullptr, Qt::red));
    EXPECT_TRUE(row->movie(0)->hasTab());
    EXPECT_FALSE(row->movie(1)->hasTab());
    EXPECT_FALSE(row->movie(2)->hasTab());
    // None of these posters has an image address, and the picture reports this as a failure
    // instead of staying empty.
    EXPECT_EQ(row->movie(0)->picture()->state(), NetworkImageView::State::Failed);
    auto *card = add(new ChannelWidget(true, Channel()));
    EXPECT_EQ(card->picture()->state(), NetworkImageView::State::Failed);
    EXPECT_TRUE(card->isFocused());
}

TEST_F(ClassicPieces, TheGenrePanelDrawsItsInputsAndReportsTaps)
{
    QList<Genre> genres;
    for (const char *title : { "All genres", "Action", "Drama" }) {
        Genre g;
        g.title = QString::fromLatin1(title);
        genres << g;
    }
    int closes = 0;
    QList<int> selects;
    auto *panel = new GenresDialog(
        genres, true, 1, 2, &controller, [&] { ++closes; }, [&](int index) { selects << index; }, page);
    settle();
    ASSERT_EQ(panel->count(), 3);
    EXPECT_TRUE(panel->line(1)->isFocused());
    EXPECT_FALSE(panel->line(2)->isFocused());
    EXPECT_TRUE(panel->line(2)->isSelected());
    EXPECT_FALSE(panel->line(1)->isSelected());
    EXPECT_EQ(panel->title(), "Select Genre");

    // The radio mark is inert; the rest of the line selects.
    QTest::mouseClick(panel->line(0), Qt::LeftButton, {}, panel->line(0)->radioRect().center());
    EXPECT_TRUE(selects.isEmpty());
    click(panel->line(0));
    EXPECT_EQ(selects, QList<int>({ 0 }));
    // A click beside the panel's content, on the veil, asks to close and must not count as a
    // choice.
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->veilArea().center());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(selects.size(), 1);

    // Out of range: nothing lit, nothing marked; hidden: no taps.
    panel->setState(true, 9, -1);
    for (int i = 0; i < panel->count(); ++i) {
        EXPECT_FALSE(panel->line(i)->isFocused());
        EXPECT_FALSE(panel->line(i)->isSelected());
    }
    panel->setState(false, 0, 0);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ClassicPieces, TheCategoryPanelDrawsItsInputsAndReportsTaps)
{
    QList<Category> categories;
    for (const char *title : { "All categories", "News", "Sport" }) {
        Category c;
        c.title = QString::fromLatin1(title);
        categories << c;
    }
    int closes = 0;
    QList<int> selects;
    auto *panel = new CategoriesDialog(
        categories, true, 0, 2, &controller, [&] { ++closes; }, [&](int index) { selects << index; }, page);
    settle();
    EXPECT_EQ(panel->title(), "Select Category");
    ASSERT_EQ(panel->count(), 3);
    EXPECT_EQ(panel->entryLine(1)->title(), "News");
    // The highlight on one line, the mark on another.
    const bool focused[] = { true, false, false };
    const bool selected[] = { false, false, true };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->line(i)->isFocused(), focused[i]) << i;
        EXPECT_EQ(panel->line(i)->isSelected(), selected[i]) << i;
    }
    // A click on the radio mark selects nothing, while the next one on the line itself reports
    // index 1.
    QTest::mouseClick(panel->line(1), Qt::LeftButton, {}, panel->line(1)->radioRect().center());
    EXPECT_TRUE(selects.isEmpty());
    click(panel->line(1));
    EXPECT_EQ(selects, QList<int>({ 1 }));
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->veilArea().center());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(selects.size(), 1);
    // Here the highlight is before the start and the mark past the end, the reverse of the genre
    // test, so both panels together cover each side for each value.
    panel->setState(true, -1, 7);
    for (int i = 0; i < panel->count(); ++i) {
        EXPECT_FALSE(panel->line(i)->isFocused()) << i;
        EXPECT_FALSE(panel->line(i)->isSelected()) << i;
    }

    // An empty list keeps its header; hidden, the panel takes no taps.
    auto *empty = new CategoriesDialog(
        {}, true, 0, 0, &controller, [&] { ++closes; }, [](int) {}, page);
    settle();
    EXPECT_EQ(empty->count(), 0);
    EXPECT_TRUE(empty->isVisible());
    empty->setState(false, 0, 0);
    EXPECT_FALSE(empty->isVisible());
    // Still the single close from the first panel: showing and hiding the empty one reported
    // nothing.
    EXPECT_EQ(closes, 1);
}

TEST_F(ClassicPieces, TheCountryPanelShowsAFlagPerLine)
{
    Country france;
    france.title = "France";
    france.image = server.url("/flags/fr.png").toString();
    // The first country has no image address, so its flag fails at once. For the second, only the
    // presence of a flag view is checked, not that its picture has loaded.
    auto *panel = new CountriesDialog(
        { Country(), france }, true, 0, 1, &controller, [] {}, [](int) {}, page);
    settle();
    EXPECT_EQ(panel->title(), "Select country");
    ASSERT_NE(panel->line(1)->flag(), nullptr);
    EXPECT_EQ(panel->line(0)->flag()->state(), NetworkImageView::State::Failed);
    EXPECT_TRUE(panel->line(1)->isSelected());
}

TEST_F(ClassicPieces, SummaryTexts)
{
    Poster p = poster(1);
    p.year = 2021;
    p.classification = "PG-13";
    p.duration = "1h 52m";
    Genre action;
    action.id = 3;
    action.title = "Action";
    Genre drama;
    drama.id = 7;
    drama.title = "Drama";
    p.genres = { action, drama };
    // Ratings keep one decimal even for whole numbers. The compact line puts a space after the
    // facts and the genre text begins with its own, hence the double space after the duration;
    // with neither facts nor genres that one space is all that remains, while posterFacts gives an
    // empty string.
    const struct
    {
        QString got;
        QString want;
    } cases[] = {
        { SummaryText::rating(4.0), "4.0" },
        { SummaryText::rating(4.5), "4.5" },
        { SummaryText::genreText(p), " \u2022 Action \u2022 Drama" },
        { SummaryText::compactFacts(p), "2021 \u2022 PG-13 \u2022 1h 52m  \u2022 Action \u2022 Drama" },
        { SummaryText::compactFacts(poster(2)), " " },
        { SummaryText::posterFacts(poster(2)), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_F(ClassicPieces, MoreDetailsOpensTheChannelThenThePosterAndNothingWithNeither)
{
    auto *neither = add(new MovieShortDetailWidget(std::nullopt, std::nullopt, Qt::red));
    neither->setFixedHeight(300);
    settle();
    // With neither a channel nor a poster the click is accepted without opening anything, even
    // after twice the delay of 50.
    click(neither->moreDetails());
    advance(100);
    EXPECT_TRUE(opened.isEmpty());

    auto *both = add(new MovieShortDetailWidget(poster(5, "serie"), channel(6), Qt::red));
    both->setFixedHeight(300);
    settle();
    click(both->moreDetails());
    advance(49);
    EXPECT_TRUE(opened.isEmpty());
    advance(1);
    // One click opens two screens, the channel first and the poster above it, both once the delay
    // of 50 is over.
    EXPECT_EQ(opened, QStringList({ "ChannelDetail Channel 6", "Serie Poster 5 #ff0000" }));

    // Two pops, one for each screen opened, bring the page back on top; otherwise the next click
    // would act on a covered page.
    navigator.pop();
    navigator.pop();
    settle();
    opened.clear();
    auto *mini = add(new MovieShortDetailMiniWidget(Qt::green, poster(7)));
    mini->setFixedHeight(200);
    settle();
    click(mini->moreDetails());
    advance(50);
    EXPECT_EQ(opened, QStringList({ "Movie Poster 7 #00ff00" }));
}

TEST(CastWidget, IsFocusedOnItsRowAndColumnOnly)
{
    Actor actor;
    actor.name = "Mara";
    // Lit only when the first number equals the second and the third equals the fourth; the two
    // cases below break one pair each.
    EXPECT_TRUE(CastWidget(2, 2, 3, 3, actor).isFocused());
    EXPECT_FALSE(CastWidget(2, 2, 1, 3, actor).isFocused());
    EXPECT_FALSE(CastWidget(1, 2, 3, 3, actor).isFocused());
}

TEST(CastWidget, ALongNameIsCutAtItsEndNotAtTheItemsLeftEdge)
{
    Actor actor;
    actor.name = "Rafael Castellano Ibarra";
    actor.role = "as a very long role name";
    for (int index : { 0, 1, 4 }) {
        // Both pairs of numbers differ for each index used, so the item is drawn without focus.
        CastWidget member(index, -1, -1, 3, actor);
        // The size is the item's own hint, so a name this long has to be cut instead of widening
        // the item.
        member.resize(member.sizeHint());
        QImage image(member.size(), QImage::Format_ARGB32);
        // Rendering leaves out the window background, so light text stands on black and any bright
        // pixel in column 0 must come from a glyph.
        image.fill(Qt::black);
        member.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The text band under the picture: no glyph is cut at the first column, so
        // at most the soft edge of a letter that starts there lies on it.
        for (int y = 50; y < image.height(); ++y)
            EXPECT_LT(qGray(image.pixel(0, y)), 128) << "item " << index << ", y " << y;
    }
}

} // namespace
} // namespace corvane::classic
