#include "core/Assets.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/NavigationWidget.h"
#include "skins/cadrix/Search.h"
#include "skins/cadrix/SlideItemWidget.h"
#include "skins/cadrix/SlideWidget.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/drumel/MovieDetailsScreen.h"
#include "skins/nomix/Channels.h"
#include "skins/nomix/NomixValues.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/ExpandableText.h"

#include <QPushButton>
#include <QTest>

using namespace corvane;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

struct Skin
{
    const char *name;
    const cadrix::CadrixValues &(*values)();
    QString continueWatchingKey;
    int lastColumn;
    QString seriesLabel;
    const char *movieDetail;
    cadrix::CadrixValues::SlideItem slideItem;
};

const QList<Skin> &skins()
{
    static const QList<Skin> list = {
        { "Cadrix", &cadrix::cadrix, "cadrix_video_continue_watching", 4, "Tv Shows",
            "corvane::cadrix::CadrixMovieDetailsScreen", cadrix::CadrixValues::SlideItem::Picture },
        { "Drumel", &drumel::values, "drumel_continue_watching", 5, "Shows",
            "corvane::drumel::MovieDetailsScreen", cadrix::CadrixValues::SlideItem::TitleAndButtons },
        { "Nomix", &nomix::values, "nomix_continue_watching", 5, "Web-Series",
            "corvane::drumel::MovieDetailsScreen", cadrix::CadrixValues::SlideItem::WatchChip },
    };
    return list;
}

class FamilySkinsTest : public test::ScreenTest, public ::testing::WithParamInterface<Skin>
{
protected:
    cadrix::Home *open()
    {
        home = new cadrix::Home(QColor(Qt::red), GetParam().values());
        push(home, "/home");
        advance(0);
        return home;
    }

    cadrix::Home *home = nullptr;
};

// Each skin's values reach the family's screens.
TEST_P(FamilySkinsTest, TheSkinsValuesReachTheHomeAndWhatItOpens)
{
    const Skin &skin = GetParam();
    const cadrix::CadrixValues &values = skin.values();
    EXPECT_EQ(values.continueWatchingKey, skin.continueWatchingKey);
    EXPECT_EQ(values.seriesLabel, skin.seriesLabel);
    EXPECT_TRUE(Assets::exists(values.logo)) << values.logo.toStdString();
    open();
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    // The bar: Right stops at the skin's search column, and Enter there opens the search page.
    press(Qt::Key_Right, 6);
    EXPECT_EQ(home->cursor().posX, skin.lastColumn);
    EXPECT_EQ(home->navigationBar()->litPosition(), skin.lastColumn);
    press(Qt::Key_Return);
    ASSERT_TRUE(screen<cadrix::Search>());
    navigator.pop();
    settle();
    // The carousel's items are the skin's.
    auto *page
        = qobject_cast<cadrix::SlideItemWidget *>(home->slideWidget()->carousel()->builtPages().value(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tapTarget() != nullptr, true);
    EXPECT_EQ(values.slideItem, skin.slideItem);
    // A movie of the first genre row opens the skin's movie detail.
    press(Qt::Key_Left, 6);
    press({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(top());
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), skin.movieDetail);
}

INSTANTIATE_TEST_SUITE_P(Skins, FamilySkinsTest, ::testing::ValuesIn(skins()),
    [](const ::testing::TestParamInfo<Skin> &info) { return std::string(info.param.name); });

class DrumelMovieDetailTest : public test::ScreenTest
{
};

TEST_F(DrumelMovieDetailTest, SelectPlaysEnterDoesNotAndOneSwitchExpandsBothTexts)
{
    Poster poster;
    poster.id = 1;
    poster.title = QStringLiteral("Silent Harbor");
    poster.year = 2020;
    poster.rating = 7.5;
    poster.description = QString(120, QLatin1Char('d'));
    Source trailer;
    trailer.type = QStringLiteral("youtube");
    trailer.url = QStringLiteral("ftp://127.0.0.1/t");
    poster.sources = { trailer };
    EXPECT_EQ(drumel::MovieDetailsScreen::metaLine(poster), "2020  •  7.5  •  ");
    auto *detail = new drumel::MovieDetailsScreen(poster, drumel::values());
    push(detail, "/detail");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return !detail->isCastLoading(); }, answerMs));
    EXPECT_TRUE(apiRequests().contains("GET /role/by/poster/1/"));
    EXPECT_FALSE(detail->castText().isEmpty());

    test::ConsoleCapture console;
    press(Qt::Key_Return);
    EXPECT_FALSE(console.lines().contains("Could not launch ftp://127.0.0.1/t"));
    press(Qt::Key_Select);
    EXPECT_TRUE(console.lines().contains("Clicked"));
    EXPECT_TRUE(console.lines().contains("Could not launch ftp://127.0.0.1/t"));

    EXPECT_FALSE(detail->description()->isExpanded());
    detail->description()->setExpanded(true); // the link's own toggle
    EXPECT_TRUE(detail->isExpanded());
    EXPECT_TRUE(detail->castLine()->isExpanded());
}

} // namespace
