/*
 * Drives the settings screen with taps and keys inside a real navigator, and checks each change
 * both on the widgets and in the preference store. Each test gets its own temporary preference
 * folder. Stored values have to be written before the screen is built, because it takes its
 * starting values from them. Later reads go through a new PreferenceStore, so they show what was
 * saved and not what a widget remembers. The account pages are replaced by plain widgets whose
 * builders count how often they run.
 */
#include "core/Navigator.h"
#include "platform/PreferenceStore.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "ui/setting/SettingBackgroundWidget.h"
#include "ui/setting/SettingColorWidget.h"
#include "ui/setting/SettingSizeWidget.h"
#include "ui/setting/SettingWidget.h"
#include "ui/setting/Settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The preference folder is declared before the navigator and therefore destroyed after it, so it
// still exists while the screens are torn down. The screen pointer refers to the settings opened
// last and is stale once that screen has been popped and destroyed.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // Has to come before any store is used, or the test would read and write preferences
        // outside its own folder.
        PreferenceStore::setDirectory(settingsDir.path());
        navigator.resize(1024, 640);
        // Without a transition time, a test can check the current route right after a push or pop.
        navigator.setTransitionDuration(0);
        navigator.show();
        // A blank first route lies under the settings, so that a test can pop them and open them
        // again.
        navigator.push(new QWidget, Route::Transition::None);
    }

    // With the default argument the link rows have no page to open. The screen is also remembered
    // as the target of key().
    Settings *open(Settings::Pages pages = {})
    {
        screen = new Settings(std::move(pages));
        navigator.push(screen, Route::Transition::None);
        return screen;
    }
    // The pages the link rows open, standing in for the account screens.
    Settings::Pages countingPages()
    {
        // The order matters: the first builder serves the privacy row and the second the contact
        // row. The object names let top() tell which page is showing.
        return Settings::Pages {
            [this] {
                ++privacyOpened;
                auto *page = new QWidget;
                page->setObjectName("privacy");
                return page;
            },
            [this] {
                ++contactOpened;
                auto *page = new QWidget;
                page->setObjectName("contact");
                return page;
            },
        };
    }
    // Sends the key straight to the settings screen, even when another page has been pushed over
    // it.
    void key(Qt::Key k) { QTest::keyClick(screen, k); }
    // A null point makes QTest click the middle of the widget.
    static void tap(QWidget *widget, QPoint at = {}) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }
    // The click has to fall inside the arrow's own rectangle, which the row reports in its own
    // coordinates.
    static void tapLeft(SettingValueWidget *row) { tap(row, row->leftArrowRect().center()); }
    static void tapRight(SettingValueWidget *row) { tap(row, row->rightArrowRect().center()); }
    static std::optional<qint64> stored(const QString &key) { return PreferenceStore().getInt(key); }
    QString top() const { return navigator.currentRoute()->screen()->objectName(); }

    QTemporaryDir settingsDir;
    Navigator navigator;
    Settings *screen = nullptr;
    int privacyOpened = 0;
    int contactOpened = 0;
};

TEST_F(SettingsTest, StartsFromTheStoredValuesAndKeepsItsOwnForAbsentOrUnusableOnes)
{
    struct Case
    {
        const char *name;
        std::function<void(PreferenceStore &)> store;
        int size, color, background;
    };
    // The fallbacks are 33 for the size and entry 0 for both lists. Each value is judged by
    // itself: in the last case the text size and the boolean colour fall back, while the valid
    // background 4 is kept.
    const QList<Case> cases {
        { "nothing stored", [](PreferenceStore &) {}, 33, 0, 0 },
        { "launcher defaults",
            [](PreferenceStore &s) {
                s.setInt("subtitle_size", 33);
                s.setInt("subtitle_color", 1);
                s.setInt("subtitle_background", 0);
            },
            33, 1, 0 },
        { "the last of each list",
            [](PreferenceStore &s) {
                s.setInt("subtitle_size", 45);
                s.setInt("subtitle_color", 10);
                s.setInt("subtitle_background", 11);
            },
            45, 10, 11 },
        { "outside the bounds and lists",
            [](PreferenceStore &s) {
                s.setInt("subtitle_size", 99);
                s.setInt("subtitle_color", 11);
                s.setInt("subtitle_background", -1);
            },
            33, 0, 0 },
        { "not whole numbers",
            [](PreferenceStore &s) {
                s.setString("subtitle_size", "big");
                s.setBool("subtitle_color", true);
                s.setInt("subtitle_background", 4);
            },
            33, 0, 4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so the three keys are cleared to keep one case from leaking
        // into the next.
        for (const char *k : { "subtitle_size", "subtitle_color", "subtitle_background" })
            PreferenceStore().remove(k);
        PreferenceStore store;
        c.store(store);
        // Taken before the screen is built. In the last case the unusable text "big" has to be
        // still there afterwards, not replaced by the fallback 33.
        const QString sizeBefore = PreferenceStore().getString("subtitle_size").value_or("-");
        // Built without being pushed or shown: the values have to be right from construction on.
        Settings settings;
        EXPECT_EQ(settings.subtitleSize(), c.size);
        EXPECT_EQ(settings.sizeRow()->valueText(), QString::number(c.size));
        EXPECT_EQ(settings.colorRow()->value(), c.color);
        EXPECT_EQ(settings.backgroundRow()->value(), c.background);
        EXPECT_EQ(settings.colorIndex(), c.color);
        EXPECT_EQ(settings.backgroundIndex(), c.background);
        // Reading writes nothing back.
        EXPECT_EQ(PreferenceStore().getString("subtitle_size").value_or("-"), sizeBefore);
        EXPECT_FALSE(PreferenceStore().contains("subtitle_enabled"));
    }
}

TEST_F(SettingsTest, ArrowTapsStepTheValuesWithinBoundsOrRoundTheListsAndStoreEachChange)
{
    enum Which { Size, Color, Background };
    struct Case
    {
        Which row;
        int start;
        QString taps; // L and R
        QList<int> after; // the value after each tap
        const char *key;
    };
    // The size stops at 5 and 45, so 44 tapped right three times gives 45, 45, 45. The lists wrap:
    // colour has entries 0 to 10, so 9 goes to 10, 0, 1, and background has one more, so 10 goes
    // to 11, 0.
    const QList<Case> cases {
        { Size, 44, "RRR", { 45, 45, 45 }, "subtitle_size" },
        { Size, 6, "LLL", { 5, 5, 5 }, "subtitle_size" },
        { Size, 33, "RLL", { 34, 33, 32 }, "subtitle_size" },
        { Color, 9, "RRR", { 10, 0, 1 }, "subtitle_color" },
        { Color, 1, "LLL", { 0, 10, 9 }, "subtitle_color" },
        { Background, 10, "RR", { 11, 0 }, "subtitle_background" },
        { Background, 0, "LRR", { 11, 0, 1 }, "subtitle_background" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start) + " " + c.taps.toStdString());
        // Stored before opening, since the new screen takes its starting value from here.
        PreferenceStore().setInt(c.key, c.start);
        Settings *settings = open();
        // The rows have different classes; the cast on the first branch gives the whole
        // conditional the common base pointer type.
        SettingValueWidget *row = c.row == Size ? static_cast<SettingValueWidget *>(settings->sizeRow())
            : c.row == Color                    ? settings->colorRow()
                                                : settings->backgroundRow();
        ASSERT_EQ(row->value(), c.start);
        for (int i = 0; i < c.taps.size(); ++i) {
            // A change is stored even when a bound kept the value as it was.
            PreferenceStore().remove(c.key);
            c.taps[i] == 'L' ? tapLeft(row) : tapRight(row);
            // The key was removed just before the tap, so finding the value in the store proves
            // that this very tap wrote it.
            EXPECT_EQ(row->value(), c.after[i]);
            EXPECT_EQ(stored(c.key), c.after[i]);
        }
        const int value = c.after.last();
        // The screen's own getter has to agree with the row, as other code may ask either of them.
        EXPECT_EQ(c.row == Size  ? settings->subtitleSize()
                : c.row == Color ? settings->colorIndex()
                                 : settings->backgroundIndex(),
            value);
        // Arrow taps leave the selection where it was.
        EXPECT_EQ(settings->selectedRow(), Settings::SizeRow);
        // Closes this screen so that the next case builds a new one from its own stored start.
        navigator.pop();
    }
}

TEST_F(SettingsTest, TheColourCirclesShowTheChosenEntries)
{
    PreferenceStore().setInt("subtitle_color", 4);
    Settings *settings = open();
    EXPECT_EQ(settings->colorRow()->chosenColor(), QColor(0x21, 0x96, 0xF3)); // blue
    EXPECT_EQ(settings->backgroundRow()->chosenColor().alpha(), 0); // entry 0: no background
    ASSERT_EQ(Settings::textColors().size(), 11);
    ASSERT_EQ(Settings::backgroundColors().size(), 12);
    // The background list is the text list with "no background" put in front, so entry i + 1 there
    // equals entry i here. Inserting a colour into just one of them breaks this.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Settings::backgroundColors()[i + 1], Settings::textColors()[i]);
    EXPECT_EQ(Settings::textColors()[10], QColor(0x00, 0x96, 0x88)); // teal

    // From entry 0 a left tap wraps to the last background, 11, which is text colour 10, teal. The
    // chosen colour is checked at once; the painted fill follows by animation and is waited for.
    tapLeft(settings->backgroundRow());
    EXPECT_EQ(settings->backgroundRow()->chosenColor(), QColor(0x00, 0x96, 0x88));
    // The fill moves to the new colour within its 250 ms.
    EXPECT_TRUE(test::waitUntil(
        [&] { return settings->backgroundRow()->shownFill() == QColor(0x00, 0x96, 0x88); }, 5000));
    EXPECT_TRUE(
        test::waitUntil([&] { return settings->colorRow()->shownFill() == QColor(0x21, 0x96, 0xF3); }, 5000));
}

TEST_F(SettingsTest, RemoteCodesMoveTheRowStepTheValueRowsAndLogEachCode)
{
    // The colour starts on its last entry so that one step right wraps to 0. The background is
    // left unset, starts at 0 and wraps to 11 on a step left.
    PreferenceStore().setInt("subtitle_size", 40);
    PreferenceStore().setInt("subtitle_color", 10);
    Settings *settings = open(countingPages());
    // Starts after the screen is open, so the captured lines come from the keys alone.
    test::ConsoleCapture console;

    key(Qt::Key_Up); // already at the top
    EXPECT_EQ(settings->selectedRow(), Settings::SizeRow);
    key(Qt::Key_Right);
    EXPECT_EQ(settings->subtitleSize(), 41);
    EXPECT_EQ(stored("subtitle_size"), 41);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(settings->colorIndex(), 0);
    EXPECT_EQ(stored("subtitle_color"), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    EXPECT_EQ(settings->backgroundIndex(), 11);
    EXPECT_EQ(stored("subtitle_background"), 11);
    // In key order: up is 19, right 22, down 20 and left 21. The first line shows that a key is
    // logged even when the selection cannot move.
    EXPECT_EQ(console.lines(),
        QStringList({ "Focus Node 0 19", "Focus Node 0 22", "Focus Node 0 20", "Focus Node 0 22",
            "Focus Node 0 20", "Focus Node 0 21" }));

    // Left and right do nothing on the link rows; select opens nothing on the value rows.
    key(Qt::Key_Return);
    EXPECT_EQ(privacyOpened + contactOpened, 0);
    // Three steps lead from the background row to the version row. The two extra ones check that
    // the selection stops at the last row and does not wrap.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(settings->selectedRow(), Settings::VersionRow);
    // Each key is tried on the version row, then on the contact row above it, and the selection
    // returns to the version row. In the last round Return has opened the contact page, yet the
    // final Down still reaches the settings because key() addresses them directly.
    for (Qt::Key k : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Return }) {
        key(k);
        key(Qt::Key_Up);
        key(k);
        key(Qt::Key_Down);
    }
    EXPECT_EQ(settings->subtitleSize(), 41);
    EXPECT_EQ(settings->colorIndex(), 0);
    EXPECT_EQ(settings->backgroundIndex(), 11);
    // The one Return on the contact row opened the form.
    EXPECT_EQ(contactOpened, 1);
    EXPECT_EQ(privacyOpened, 0);
    // Rows show which one is selected.
    EXPECT_TRUE(settings->versionRow()->isSelected());
    EXPECT_FALSE(settings->sizeRow()->isSelected());

    // Keys that carry no remote code are not the screen's and log nothing.
    const int lines = console.lines().size();
    // The count is compared before and after, since the earlier keys have already filled the log.
    key(Qt::Key_A);
    EXPECT_EQ(console.lines().size(), lines);
}

TEST_F(SettingsTest, SelectOpensOnlyThePageOfTheSelectedLinkRow)
{
    Settings *settings = open(countingPages());
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(settings->selectedRow(), Settings::PrivacyRow);
    key(Qt::Key_Return);
    EXPECT_EQ(top(), "privacy");
    EXPECT_EQ(privacyOpened, 1);
    EXPECT_EQ(contactOpened, 0);
    ASSERT_TRUE(navigator.pop());
    ASSERT_EQ(navigator.currentRoute()->screen(), settings);
    // Back from the page: the selection is where it was.
    EXPECT_EQ(settings->selectedRow(), Settings::PrivacyRow);

    key(Qt::Key_Down);
    // Qt reports the keypad's Enter as a key of its own, apart from Return; both have to open the
    // selected page.
    QTest::keyClick(settings, Qt::Key_Enter);
    EXPECT_EQ(top(), "contact");
    EXPECT_EQ(privacyOpened, 1);
    EXPECT_EQ(contactOpened, 1);
}

TEST_F(SettingsTest, TapsOnTheLinkRowsSelectThemAndOpenTheirPagesAndVersionDoesNothing)
{
    Settings *settings = open(countingPages());
    // Two steps from the default 33 make 35, a value that can be told from the default if a later
    // redraw reads it afresh.
    tapRight(settings->sizeRow());
    tapRight(settings->sizeRow());
    EXPECT_EQ(settings->subtitleSize(), 35);

    tap(settings->versionRow(), settings->versionRow()->rect().center());
    // A tap on a link row moves the selection, but one on the version row leaves it on the size
    // row.
    EXPECT_EQ(settings->selectedRow(), Settings::SizeRow);
    EXPECT_EQ(navigator.currentRoute()->screen(), settings);

    tap(settings->privacyRow(), settings->privacyRow()->rect().center());
    EXPECT_EQ(settings->selectedRow(), Settings::PrivacyRow);
    EXPECT_EQ(top(), "privacy");
    // The redraw kept the new size, on screen and in the store.
    EXPECT_EQ(settings->sizeRow()->valueText(), "35");
    EXPECT_EQ(stored("subtitle_size"), 35);
    // The settings have to be on top again before the next row is tapped.
    navigator.pop();

    tap(settings->contactRow(), settings->contactRow()->rect().center());
    EXPECT_EQ(settings->selectedRow(), Settings::ContactRow);
    EXPECT_EQ(top(), "contact");
    EXPECT_EQ(privacyOpened, 1);
    EXPECT_EQ(contactOpened, 1);
}

TEST_F(SettingsTest, WithoutTheAccountScreensTheLinkRowsOpenNothing)
{
    Settings *settings = open();
    tap(settings->privacyRow(), settings->privacyRow()->rect().center());
    // The tap still selects the row although there is no page, so the selection does not depend on
    // a page being opened.
    EXPECT_EQ(settings->selectedRow(), Settings::PrivacyRow);
    EXPECT_EQ(navigator.currentRoute()->screen(), settings);
    // Moves from the privacy row to the contact row, so the missing second page is tried as well,
    // this time by key.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(navigator.currentRoute()->screen(), settings);
}

TEST_F(SettingsTest, TakesTheFocusOnceShownAndLaysThePanelOnTheRight)
{
    // A widget gets the keyboard focus only in an active window, so the window is activated before
    // the screen opens.
    navigator.activateWindow();
    Settings *settings = open();
    EXPECT_TRUE(test::waitUntil([&] { return settings->hasFocus(); }, 5000));
    // The panel takes two fifths of the width, rounded down: 1024 * 0.4 = 409.6 gives 409, and
    // 1920 * 0.4 gives 768.
    EXPECT_EQ(settings->panel()->geometry(), QRect(1024 - 409, 0, 409, 640));
    navigator.resize(1920, 1080);
    EXPECT_TRUE(test::waitUntil([&] { return settings->panel()->width() == 768; }));
    // QRect::right() is the last column inside the rectangle, so a panel flush with the edge of a
    // 1920 wide window ends at 1919.
    EXPECT_EQ(settings->panel()->geometry().right(), 1919);
}

} // namespace
