#pragma once

#include "model/Channel.h"
#include "model/Poster.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SkinPalette.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace corvane {
struct Slide;
}

namespace corvane::skins {

class SlidePage;

// How a skin looks: every colour and size its screens draw with, by name.
// Screens read these and never hold a colour or a pixel number of their own.
struct Style
{
    QColor page = Qt::black;

    // The carousel's glow while the cursor is on it.
    QColor slideGlow = QColor(255, 0, 0, 77); // red at 30 %
    qreal slideGlowBlur = 50;
    qreal slideRadius = 8;
    int slideInset = 48; // left and right of each page
    QColor slidePlaceholder = palette::grey800;
    QColor pageDotActive = palette::purple;
    QColor pageDotInactive = QColor(255, 255, 255, 61); // white at 24 %

    // Poster cards of the rows.
    int cardWidth = 100;
    int cardHeight = 140; // what the 150-high strip leaves of the asked 170
    int cardMargin = 5;
    qreal cardRadius = 7;
    QColor cardFill = palette::blueGrey;
    QColor cardFocusBorder = Qt::white;
    qreal cardFocusBorderWidth = 2;
    QColor cardGlow = QColor(255, 255, 255, 230); // white at 90 %
    qreal cardGlowBlur = 5;
    QColor cardTag = Qt::white;
    QColor cardTagText = Qt::black;
    int rowTitleHeight = 30;
    int rowTitleIndent = 50;
    int rowStripHeight = 150;
    int rowFirstCardIndent = 40;
    qreal rowTitleHeightFactor = 0.03; // of the window height
    QColor rowTitle = Qt::white;
    QColor rowTitleDimmed = QColor(255, 255, 255, 153); // white at 60 %

    // Continue-watching cards.
    QColor continueFocusBorder = palette::red;
    qreal continueFocusBorderWidth = 4;
    QColor continuePlaceholder = palette::grey800;
    QColor progressTrack = palette::grey800;
    QColor progressValue = palette::red;
    QColor secondaryText = QColor(255, 255, 255, 179); // white at 70 %

    // Navigation bar pills: [current][focused].
    QColor pillBox[2][2]
        = { { Qt::transparent, QColor(255, 255, 255, 61) }, { QColor(255, 255, 255, 61), Qt::white } };
    QColor pillText[2][2]
        = { { QColor(255, 255, 255, 153), Qt::white }, { QColor(255, 255, 255, 153), Qt::black } };
    qreal pillRadius = 20;
    QColor backCircle = QColor(0, 0, 0, 128);
    // The "IMDb" badge beside a detail page's rating.
    QColor imdbBadge = palette::deepOrange;
    int barTop = 20;
    int barHeight = 50;
    int barSideInset = 50;
    int barHiddenOffset = -100;
    int logoHeight = 60;

    // The search page's field and its empty-list panel.
    QColor fieldText = Qt::white;
    QColor fieldHint = QColor(255, 255, 255, 128); // white at 50 %
    QColor fieldIcon = QColor(255, 255, 255, 179); // white at 70 %
    QColor fieldOutlineFocused = Qt::white;
    QColor fieldOutline = QColor(255, 255, 255, 138); // white at 54 %
    QColor panelText = Qt::white;

    // Page motion.
    int motionMs = 200;
};

// One place on a navigation bar that the cursor can address.
struct NavItem
{
    enum class Action { None, Home, Series, Movies, Search, LiveTv };
    int column = 0;
    Action action = Action::None;
    QString label; // empty for an icon pill
    QString icon; // icon name for an icon pill
    int fontPx = 15;
};

// The screens a skin opens; each made anew. An empty one is a screen the skin
// does not have yet: whoever would open it opens nothing.
struct SkinScreens
{
    std::function<QWidget *(const QColor &color)> home;
    std::function<QWidget *(const QColor &color)> movies;
    std::function<QWidget *(const QColor &color)> series;
    std::function<QWidget *(const QColor &color)> search;
    std::function<QWidget *(const QColor &color, const Poster &poster)> serieDetail;
    std::function<QWidget *(const Poster &poster)> movieDetail;
    // A movie that Enter opens from a series detail's related row.
    std::function<QWidget *(const QColor &color, const Poster &poster)> relatedMovieDetail;
    // A channel of the home's channel row or of a slide.
    std::function<QWidget *(const Channel &channel)> channelDetail;
    std::function<QWidget *()> launcher;
    // The live-television page, for a skin whose bar has one.
    std::function<QWidget *()> liveTv;
};

// What sets one skin's series detail apart from another's.
struct SerieDetailValues
{
    // When the seasons arrive, the cursor keeps its column instead of going
    // back to column 0 (the Play button in the header).
    bool keepColumnWhenSeasonsArrive = false;
    // How an episode starts: an external first source opens in the URL
    // opener, a refused address is logged.
    PlayRule::Options play { true, true, true };
};

// What sets one skin's search page apart from another's.
struct SearchValues
{
    // The field takes the height that the results leave and stands at its
    // foot, right above them, instead of at the top of the page.
    bool fieldAboveResults = false;
};

// Runs `action` after `ms` unless `context` is gone; tests hand in a clock.
using Delay = std::function<void(QObject *context, int ms, std::function<void()> action)>;
Delay realTimeDelay();

// A skin as data: its look, its bar, its texts, its continue-watching list and
// the screens its rows and bars open. Each skin has one function that returns
// its values; a skin like another starts from that one's values and changes
// only what differs.
struct SkinValues
{
    QString serviceName; // as the launcher stores it; never branched on
    Style style;
    QString logo; // resource path of the bar's logo

    QList<NavItem> navigation; // left to right; column 0 is the back arrow
    int navigationLastColumn = 4; // Right stops here
    int navigationSearchColumn = 4;
    QString seriesLabel;

    QString continueWatchingKey;
    QString continueWatchingTitle = QStringLiteral("Continue Watching");
    QString channelRowTitle = QStringLiteral("TV channels");
    int channelRowTitleSize = 15;

    // How a movie detail and a channel detail start playing.
    PlayRule::Options moviePlay;
    PlayRule::Options channelPlay;
    SerieDetailValues serie; // the series detail
    SearchValues search; // the search page

    SkinScreens screens;
    // One page of the skin's carousel.
    std::function<SlidePage *(const SkinValues &values, const Slide &slide)> slideItem;
    Delay delay = realTimeDelay();

    // The bar item at a column, or null.
    const NavItem *navItemAt(int column) const;
};

} // namespace corvane::skins
