/*
 * Puts the source picker over a plain host window and sends clicks to the window itself, so that
 * hit-testing decides whether the picker or the host gets them. The picker reports through two
 * callbacks, one to close and one with the index of the tapped row, and the fixture records both.
 * It does not change its selection on a tap; the tests do that through setSelectedIndex(). Further
 * tests read the rows and their pixels for the badge, the star and the selected band.
 */
#include "support/EventLoop.h"
#include "toolkit/ScrollList.h"
#include "ui/dialogs/SourceWidget.h"
#include "ui/dialogs/SourcesDialog.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The screen under the picker, noting the taps that reach it.
class HostScreen : public QWidget
{
public:
    int taps = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++taps; }
};

// Leaving out premium gives a source without that value. external is different: it is false by
// default, and nullopt has to be passed to leave it unset.
Source source(const QString &type, const QString &title, std::optional<QString> premium = {},
    std::optional<bool> external = false)
{
    Source s;
    s.type = type;
    s.title = title;
    s.premium = premium;
    s.external = external;
    s.url = "http://127.0.0.1/" + title;
    return s;
}

QList<Source> manySources(int count)
{
    QList<Source> list;
    for (int i = 0; i < count; ++i)
        list << source("m3u8", QString("Source %1").arg(i));
    return list;
}

class SourcesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected positions come from this size: the panel is a third of 1024 wide, 341, and
        // starts at x 683.
        host.resize(1024, 640);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // The host is the picker's parent and the callbacks write into this fixture. Events are run
    // once before returning, so that the rows have their places when a test asks for them.
    SourcesDialog *make(QList<Source> sources, bool visible, int selected)
    {
        dialog = new SourcesDialog(
            std::move(sources), visible, selected, [this] { ++closes; }, [this](int i) { selects << i; },
            &host);
        QCoreApplication::processEvents();
        return dialog;
    }
    // A real tap on the window at a point of the host, found by hit-testing like the pointer's.
    void tapAt(QPoint at) { QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at); }
    // Gives a point in the host's coordinates, which are also the window's. The row has to be in
    // view, or the click lands elsewhere.
    QPoint centreOfRow(int i) const
    {
        SourceWidget *row = dialog->row(i);
        return row->mapTo(&host, row->titleTileRect().center());
    }

    HostScreen host;
    // Owned by the host as its child, so a test deletes it only when it makes several in turn.
    SourcesDialog *dialog = nullptr;
    int closes = 0;
    QList<int> selects;
};

TEST_F(SourcesDialogTest, HiddenItDrawsNothingAndTapsReachTheScreenBelow)
{
    // The two points matter: x 900 lies where the panel would be and x 100 beside it, and a hidden
    // picker must let both through.
    make(manySources(3), false, 0);
    EXPECT_FALSE(dialog->isVisible());
    tapAt(QPoint(900, 300));
    tapAt(QPoint(100, 300));
    EXPECT_EQ(host.taps, 2);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(selects.isEmpty());

    // Shown, the same taps are the picker's.
    dialog->setPanelVisible(true);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->isVisible(); }));
    tapAt(QPoint(100, 300));
    EXPECT_EQ(host.taps, 2);
    EXPECT_EQ(closes, 1);
}

TEST_F(SourcesDialogTest, TapsBesideThePanelCloseAndTapsOnARowReportItsIndexWithoutSelectingIt)
{
    make(manySources(4), true, 0);
    EXPECT_EQ(dialog->geometry(), host.rect());
    // A third of the width, rounded down: 1024 gives 341 and, after the resize below, 1920 gives
    // 640.
    EXPECT_EQ(dialog->panelRect(), QRect(1024 - 341, 0, 341, 640));

    tapAt(centreOfRow(2));
    EXPECT_EQ(selects, QList<int>({ 2 }));
    // The host decides what is selected.
    EXPECT_TRUE(dialog->row(0)->isSelected());
    EXPECT_FALSE(dialog->row(2)->isSelected());
    tapAt(centreOfRow(0));
    EXPECT_EQ(selects, QList<int>({ 2, 0 }));
    EXPECT_EQ(closes, 0);

    // The header is part of the panel: no close.
    tapAt(QPoint(1024 - 170, 90));
    EXPECT_EQ(closes, 0);
    // x is 682 here, the last column before the panel starts at 683.
    tapAt(QPoint(1024 - 342, 20));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(host.taps, 0);

    // The picker follows its screen's size.
    host.resize(1920, 1080);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->width() == 1920; }));
    EXPECT_EQ(dialog->panelRect(), QRect(1920 - 640, 0, 640, 1080));
}

TEST_F(SourcesDialogTest, MarksTheRowOfTheSelectedIndexOnly)
{
    // -1, 4 and 99 match none of the rows 0 to 3, so no row may be marked, and a later change to 1
    // must still work.
    for (int selected : { -1, 0, 2, 4, 99 }) {
        SCOPED_TRACE(selected);
        make(manySources(4), true, selected);
        for (int i = 0; i < dialog->rowCount(); ++i)
            EXPECT_EQ(dialog->row(i)->isSelected(), i == selected) << i;
        dialog->setSelectedIndex(1);
        for (int i = 0; i < dialog->rowCount(); ++i)
            EXPECT_EQ(dialog->row(i)->isSelected(), i == 1) << i;
        // The next make() overwrites the pointer, and without this the old picker would stay on
        // the host.
        delete dialog;
    }
}

TEST_F(SourcesDialogTest, RowsShowTheTypeTheTitleTheActionAndThePremiumStar)
{
    struct Case
    {
        Source source;
        bool logo;
        QString badge;
        QString action;
        bool star;
    };
    // The star is due for the premium texts "2" and "3", not for "1" or a missing one. Only
    // external set to true changes the action icon; false and unset both play. The type is shown
    // in capitals, except for youtube, which has the logo and no badge text.
    const QList<Case> cases {
        { source("dash", "Main"), false, "DASH", "play_arrow", false },
        { source("youtube", "Trailer"), true, "", "play_arrow", false },
        { source("m3u8", "Backup", QString("1")), false, "M3U8", "play_arrow", false },
        { source("mp4", "Gold", QString("2")), false, "MP4", "play_arrow", true },
        { source("embed", "Site", QString("3"), true), false, "EMBED", "open_in_new", true },
        { source("mkv", "Unknown", {}, std::nullopt), false, "MKV", "play_arrow", false },
    };
    QList<Source> sources;
    for (const Case &c : cases)
        sources << c.source;
    make(sources, true, 1);
    ASSERT_EQ(dialog->rowCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        SourceWidget *row = dialog->row(i);
        EXPECT_EQ(row->showsSharingLogo(), cases[i].logo);
        EXPECT_EQ(row->badgeText(), cases[i].badge);
        EXPECT_EQ(row->titleText(), cases[i].source.title.value());
        EXPECT_EQ(row->actionIcon(), cases[i].action);
        EXPECT_EQ(row->showsPremiumStar(), cases[i].star);
        EXPECT_EQ(row->height(), SourceWidget::rowHeight);

        // The amber badge is drawn where the star is due, and only there.
        const QImage picture = row->grab().toImage();
        const QRect badge = row->premiumBadgeRect();
        int amber = 0;
        for (int y = badge.top(); y <= badge.bottom(); ++y)
            for (int x = badge.left(); x <= badge.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Counts a pixel as amber when red is high, green is middling and blue is low. The
                // check asks for more than 100 of them, so a few stray pixels do not pass for a
                // badge.
                amber += c.red() > 200 && c.green() > 150 && c.green() < 220 && c.blue() < 60;
            }
        EXPECT_EQ(amber > 100, cases[i].star) << amber;
    }
    // A selected row sits on a darker band than the others.
    const QImage selected = dialog->row(1)->grab().toImage();
    const QImage plain = dialog->row(0)->grab().toImage();
    // Three pixels inside the corner of the title tile. Row 1 is the selected one, and both
    // pictures are read at this same point.
    const QPoint corner = dialog->row(0)->titleTileRect().topRight() + QPoint(-3, 3);
    EXPECT_LT(selected.pixelColor(corner).lightness(), plain.pixelColor(corner).lightness());
}

TEST_F(SourcesDialogTest, AnEmptyListShowsTheHeaderAlone)
{
    make({}, true, 0);
    EXPECT_EQ(dialog->rowCount(), 0);
    auto *title = dialog->findChild<QWidget *>("sourcesTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), "Select your source");
    // This point lies inside the panel where rows would be, so it must neither close the picker
    // nor select anything.
    tapAt(QPoint(900, 400));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(selects.isEmpty());
}

TEST_F(SourcesDialogTest, TheHostScrollsTheListAndKeepsItsPlaceAcrossSelectionChanges)
{
    make(manySources(30), true, 0);
    ScrollList *list = dialog->list();
    EXPECT_EQ(list->offset(), 0.0);
    // Brings row 20 into view, and row 21 with it, for the tap at the end. The new selection in
    // between must leave the offset exactly as it was.
    list->jumpToIndex(20);
    const double offset = list->offset();
    EXPECT_GT(offset, 0.0);
    dialog->setSelectedIndex(21);
    EXPECT_EQ(list->offset(), offset);
    EXPECT_TRUE(dialog->row(21)->isSelected());
    // The rows in view answer taps at their new place.
    tapAt(centreOfRow(21));
    EXPECT_EQ(selects, QList<int>({ 21 }));
}

} // namespace
