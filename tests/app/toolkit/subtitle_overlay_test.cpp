/*
 * Checks which cue the overlay picks for a playback position, how it strips markup from the text,
 * and where it paints the result. Cues are set first and then the position is moved, as a player
 * would do.
 */
#include "toolkit/SubtitleOverlay.h"

#include <QImage>
#include <gtest/gtest.h>

using corvane::SubtitleOverlay;
using corvane::SubtitleParser;

namespace {

TEST(SubtitleOverlayTest, ShowsTheLastCueCoveringThePositionWithoutMarkup)
{
    SubtitleOverlay overlay;
    overlay.resize(600, 100);
    overlay.setCues(QList<SubtitleParser::Cue> {
        { 1, 1000, 2000, "first" }, { 2, 1500, 3000, " <b>second</b> {\\an8}line " } });
    struct Step
    {
        qint64 position;
        QString shown;
    };
    // Both ends of a cue are inclusive: 3000 still shows the second cue and 3001 shows nothing. At
    // 1800 both cues cover the position and the later one wins.
    for (const Step &step : { Step { 999, "" }, Step { 1000, "first" }, Step { 1800, "second line" },
             Step { 3000, "second line" }, Step { 3001, "" } }) {
        overlay.setPosition(step.position);
        EXPECT_EQ(overlay.currentText(), step.shown) << step.position;
    }
    overlay.setCues(std::nullopt);
    overlay.setPosition(1000);
    EXPECT_EQ(overlay.currentText(), "");
}

TEST(SubtitleOverlayTest, TagsAndStyleCodesRunToTheirFirstClosing)
{
    struct Case
    {
        QString cue;
        QString shown;
    };
    // A tag runs from the first < to the next >, so <<b>>x loses <<b> and keeps >x. An opening
    // without a closing stays as text, and a brace counts only when a backslash follows it. The
    // long run of brackets is a case where searching to the end from each one would take quadratic
    // time.
    for (const Case &c :
        { Case { "a < b and c > d", "a  d" }, Case { "a < b", "a < b" }, Case { "<<b>>x", ">x" },
            Case { "{\\an8}{\\b1 x", "{\\b1 x" }, Case { "{b}<i>x</i>{\\}", "{b}x" },
            Case { QString(100000, QChar('<')) + "x", QString(100000, QChar('<')) + "x" } }) {
        EXPECT_EQ(SubtitleOverlay::displayText(c.cue), c.shown) << c.cue.left(40).toStdString();
    }
}

TEST(SubtitleOverlayTest, DrawsWhiteTextOnADarkBoxAtTheBottomCentre)
{
    SubtitleOverlay overlay;
    overlay.resize(600, 100);
    overlay.setCues(QList<SubtitleParser::Cue> { { 1, 0, 5000, "Some words here" } });
    overlay.setPosition(100);
    QImage shot(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(qRgb(0, 0, 255));
    overlay.render(&shot);
    // The box darkens the blue behind it near the bottom centre; the top stays clear.
    EXPECT_EQ(shot.pixel(300, 5), qRgb(0, 0, 255));
    // The bottom corner stays blue too, so the box does not span the full width.
    EXPECT_EQ(shot.pixel(5, 95), qRgb(0, 0, 255));
    const QRgb boxed = shot.pixel(overlay.width() / 2 - 60, 97);
    EXPECT_LT(qBlue(boxed), 150);
    bool hasWhite = false;
    for (int x = 200; x < 400 && !hasWhite; ++x)
        for (int y = 70; y < 100 && !hasWhite; ++y)
            hasWhite = qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200;
    EXPECT_TRUE(hasWhite);
}

} // namespace
