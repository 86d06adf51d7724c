#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "support/ScreenTest.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"

using namespace corvane;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

class CadrixEndToEndTest : public test::ScreenTest
{
};

AndroidTVLauncher2::HomeFactory homes(const QString &name)
{
    if (name == QLatin1String("Cadrix Video"))
        return [](const QColor &color) -> QWidget * { return new cadrix::Home(color); };
    return {};
}

TEST_F(CadrixEndToEndTest, FromTheLauncherThroughTheHomeToAMovieAndTheMoviesGrid)
{
    ClassicScreens::install(&homes);
    auto *launcher = new AndroidTVLauncher2(&homes);
    push(launcher, "/home");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return launcher->cards().size() == 6; }, answerMs));
    // "Cadrix Video" is the directory's third service.
    press(Qt::Key_Right, 2);
    press(Qt::Key_Return);
    advance(300);
    auto *home = screen<cadrix::Home>();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->color(), QColor("#2563EB"));
    advance(0);
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));

    // The first genre row, its second card.
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    auto *detail = screen<cadrix::CadrixMovieDetailsScreen>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->poster().id, home->data().genres.first().posters.at(1).id);
    press(Qt::Key_Escape);
    EXPECT_EQ(top(), home);

    // Up to the bar's Movies item; the grid replaces the home.
    press({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return });
    auto *movies = screen<cadrix::Movies>();
    ASSERT_TRUE(movies);
    EXPECT_EQ(navigator.routes().size(), 1);
    advance(0);
    ASSERT_TRUE(waitFor([&] { return movies->isDataVisible(); }, answerMs));
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    detail = screen<cadrix::CadrixMovieDetailsScreen>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->poster().id, movies->posters().at(1).id);
    EXPECT_TRUE(apiRequests().contains("GET /movie/by/filtres/0/created/0/"));
}

} // namespace
