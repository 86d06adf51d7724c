/*
 * Checks that the SubRip and WebVTT readers keep the good cues of a damaged file and drop the bad
 * ones without giving up on the rest. A table of inputs goes through parse with an explicit
 * format, and one shared test body compares times and texts. Separate tests then call parseSubRip
 * and parseWebVtt directly for cue numbers, large malformed input and the length limit on a cue's
 * text. Markup inside a cue is expected to come through untouched.
 */
#include "toolkit/SubtitleParser.h"

#include <gtest/gtest.h>

using corvane::SubtitleParser;

namespace {

struct Expected
{
    // Times are in milliseconds from the start.
    qint64 start;
    qint64 end;
    QString text;
};

struct Case
{
    // Becomes part of the test's name, so it must be unique and use letters and digits only.
    const char *name;
    SubtitleParser::Format format;
    QString input;
    std::vector<Expected> cues;
};

class SubtitleParserTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(SubtitleParserTable, ReadsTheCuesItCanAndSkipsTheRest)
{
    const Case &c = GetParam();
    const auto cues = SubtitleParser::parse(c.input, c.format);
    // Stops on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(cues.size(), qsizetype(c.cues.size()));
    for (size_t i = 0; i < c.cues.size(); ++i) {
        EXPECT_EQ(cues[i].start, c.cues[i].start) << i;
        EXPECT_EQ(cues[i].end, c.cues[i].end) << i;
        EXPECT_EQ(cues[i].text, c.cues[i].text) << i;
    }
}

// In SubRip a valid timing line starts a new cue even without a blank line before it, and a number
// just above it belongs to that new cue, not to the old text. A line such as C --> D holds no
// times and stays text. Minutes of 99 or an end before the start drop the cue. The fraction is
// read as a decimal, so 2.25 is 2250.
const auto srt = SubtitleParser::Format::subRip;
// In WebVTT the hours and the fraction may be left out, but a fraction of four digits rejects the
// cue. A line of spaces or tabs is text, because only a truly empty line counts as blank. An id
// directly below a cue's text stays in that text, unlike a SubRip number. NOTE, STYLE and REGION
// open a skipped block only as whole words, so NOTEWORTHY is an ordinary cue id.
const auto vtt = SubtitleParser::Format::webVtt;

// A worked time: 01:02:03,004 is 3600000 + 120000 + 3000 + 4 = 3723004. Long hour fields are
// judged by value, not by digit count: 0000000001 is one hour and 123 hours give 442800000, while
// twenty nines are rejected. A NUL in the text turns into U+FFFD, and a timing line at the very
// end of the input makes a cue with empty text.
INSTANTIATE_TEST_SUITE_P(Files, SubtitleParserTable,
    ::testing::Values(Case { "SubRip", srt,
                          "1\n00:00:01,000 --> 00:00:02,500\nHello\nthere\n\n2\n01:02:03,004 --> "
                          "01:02:04,000\n<i>Bye</i>\n",
                          { { 1000, 2500, "Hello\nthere" }, { 3723004, 3724000, "<i>Bye</i>" } } },
        Case { "SubRipWindowsLineEndingsAndBom", srt,
            QString(QChar(0xFEFF))
                + "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n00:00:03,000 --> "
                  "00:00:04,000\r\nB\r\n",
            { { 1000, 2000, "A" }, { 3000, 4000, "B" } } },
        Case { "SubRipWithoutNumbersAndWithDots", srt, "00:00:01.5 --> 00:00:02.25\nA\n",
            { { 1500, 2250, "A" } } },
        Case { "SubRipBadCuesSkipped", srt,
            "1\n00:00:01,000 -> 00:00:02,000\nno arrow\n\n2\n00:00:05,000 --> 00:00:04,000\nbackwards\n\n"
            "3\n00:99:01,000 --> 00:00:02,000\nbad minutes\n\n4\n99999999999999999:00:01,000 --> "
            "1:00:00:00,000\nhuge\n\n"
            "5\nnot a time --> either\nx\n\n6\n00:00:07,000 --> 00:00:08,000\nkept\n",
            { { 7000, 8000, "kept" } } },
        Case { "SubRipEmptyAndGarbage", srt, "", {} },
        Case { "SubRipOnlyGarbage", srt, QString("\x01\x02 --> \xff\n\n\n-->\n-->-->"), {} },
        Case { "SubRipNulAndLoneTimingLine", srt,
            QString("1\n00:00:01,000 --> 00:00:02,000\n") + QChar(0) + "x\n\n00:00:03,000 --> 00:00:04,000",
            { { 1000, 2000, QString(QChar(0xFFFD)) + "x" }, { 3000, 4000, "" } } },
        Case { "WebVtt", vtt,
            "WEBVTT - title\n\nNOTE a comment\n--> not a cue\n\nSTYLE\n::cue { color: red }\n\n"
            "intro\n00:01.000 --> 00:02.000 align:start position:10%\nHi\n\n00:00:03.000 --> "
            "00:00:04.000\nThere\n",
            { { 1000, 2000, "Hi" }, { 3000, 4000, "There" } } },
        Case {
            "WebVttWithoutHeaderStillReads", vtt, "00:01.000 --> 00:02.000\nHi\n", { { 1000, 2000, "Hi" } } },
        Case { "WebVttMalformedTimesSkipped", vtt,
            "WEBVTT\n\n00:01 --> 00:02.000\nno fraction ok\n\n00:1a.000 --> 00:02.000\nbad\n\n"
            "00:01.0000 --> 00:02.000\ntoo many digits\n",
            { { 1000, 2000, "no fraction ok" } } },
        Case { "SubRipMissingBlankLines", srt,
            "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\nC --> D\n"
            "00:00:05,000 --> 00:00:06,000\nE\n\n3\n00:00:09,000 --> 00:00:08,000\nskipped\n",
            { { 1000, 2000, "A" }, { 3000, 4000, "B\nC --> D" }, { 5000, 6000, "E" } } },
        Case { "WebVttCuesWithoutBlankLinesBetween", vtt,
            "WEBVTT\n00:01.000 --> 00:02.000\nA\n00:03.000 --> 00:04.000\nB\nid\n00:05.000 --> "
            "00:06.000\nC\n",
            { { 1000, 2000, "A" }, { 3000, 4000, "B\nid" }, { 5000, 6000, "C" } } },
        Case { "WebVttOnlyAnEmptyLineEndsACue", vtt, "WEBVTT\n\n00:01.000 --> 00:02.000\nA\n   \nB\n\t\nC\n",
            { { 1000, 2000, "A\n   \nB\n\t\nC" } } },
        Case { "WebVttBlockNamesAreWholeWords", vtt,
            "WEBVTT\n\nNOTEWORTHY\n00:01.000 --> 00:02.000\nA\n\nSTYLEd\n00:03.000 --> 00:04.000\nB\n\n"
            "REGIONAL\n00:05.000 --> 00:06.000\nC\n\nREGION\nid:fred\n\nNOTE\nno cue here\n",
            { { 1000, 2000, "A" }, { 3000, 4000, "B" }, { 5000, 6000, "C" } } },
        Case { "WebVttSettingsAndLongHours", vtt,
            "WEBVTT\n\n00:01.000-->00:02.000\tline:0\nA\n\n"
            "0000000001:00:00.000 --> 123:00:00.000 align:end\nB\n\n"
            "99999999999999999999:00:00.000 --> 99999999999999999999:00:01.000\ntoo long\n\n"
            "00:07.000 --> 00:06.000\nbackwards\n\n--> 00:08.000\nno start\n",
            { { 1000, 2000, "A" }, { 3600000, 442800000, "B" } } }),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(SubtitleParserTest, NumbersCuesFromTheFileOrInOrder)
{
    const auto cues = SubtitleParser::parseSubRip(
        "7\n00:00:01,000 --> 00:00:02,000\nA\n\n00:00:03,000 --> 00:00:04,000\nB\n");
    ASSERT_EQ(cues.size(), 2);
    EXPECT_EQ(cues[0].number, 7);
    // Without a number of its own a cue gets its place in the list, here 2, and does not count on
    // from 7.
    EXPECT_EQ(cues[1].number, 2);

    const auto unseparated = SubtitleParser::parseSubRip(
        "4\n00:00:01,000 --> 00:00:02,000\nA\n9\n00:00:03,000 --> 00:00:04,000\nB\n");
    ASSERT_EQ(unseparated.size(), 2);
    EXPECT_EQ(unseparated[0].number, 4);
    // The 9 is taken from the lines after A and becomes the next cue's number.
    EXPECT_EQ(unseparated[1].number, 9);
}

TEST(SubtitleParserTest, SurvivesALargeHostileFile)
{
    QString text;
    // Each block has a number and a well-formed SubRip start time, so it is the end time that has
    // to fail, 20000 times over.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("%1\n00:00:0%2,000 --> ::::,,,,\n%3\n\n")
                    .arg(i)
                    .arg(i % 10)
                    .arg(QString(200, QChar('<')));
    // One very long line without a break, for parsers that would retry at each colon.
    text += QString(100000, QChar(':'));
    EXPECT_TRUE(SubtitleParser::parseSubRip(text).isEmpty());
    EXPECT_TRUE(SubtitleParser::parseWebVtt(text).isEmpty());
}

TEST(SubtitleParserTest, CutsACueToWhatAScreenCanShow)
{
    const qsizetype bound = SubtitleParser::maxCueLength;
    const QString line = QString(7 * 1024 * 1024, QChar('w'));
    // The cut falls in the middle of a surrogate pair: the pair goes whole.
    const QString astral = QString(bound - 1, QChar('a')) + QString::fromUcs4(U"\U0001F600") + "tail";
    QString manyLines;
    // Makes 500000 units, newlines included. The case needs bound to stay below that, or nothing
    // would be cut.
    for (int i = 0; i < 100000; ++i)
        manyLines += "line\n";
    struct Long
    {
        const char *what;
        QString text;
        QString cut;
    };
    for (const Long &c : { Long { "one long line", line, line.left(bound) },
             Long { "a pair at the cut", astral, astral.left(bound - 1) },
             Long { "many short lines", manyLines.trimmed(), manyLines.left(bound) },
             Long { "long after short", "first\n" + line, ("first\n" + line).left(bound) } }) {
        SCOPED_TRACE(c.what);
        // These two strings hide the format constants of the same names inside the loop.
        const QString srt
            = "1\n00:00:01,000 --> 00:00:02,000\n" + c.text + "\n2\n00:00:03,000 --> 00:00:04,000\nnext\n";
        const QString vtt
            = "WEBVTT\n\n00:01.000 --> 00:02.000\n" + c.text + "\n\n00:03.000 --> 00:04.000\nnext\n";
        for (const auto &cues : { SubtitleParser::parseSubRip(srt), SubtitleParser::parseWebVtt(vtt) }) {
            ASSERT_EQ(cues.size(), 2);
            EXPECT_EQ(cues[0].text, c.cut);
            // The cut shortens one cue only; the cue after it must keep its text and time.
            EXPECT_EQ(cues[1].text, "next");
            EXPECT_EQ(cues[1].start, 3000);
        }
    }
    // The cue number that follows a long cue without a blank line still starts the next cue.
    const auto numbered = SubtitleParser::parseSubRip(
        "1\n00:00:01,000 --> 00:00:02,000\n" + manyLines + "9\n00:00:03,000 --> 00:00:04,000\nnext\n");
    ASSERT_EQ(numbered.size(), 2);
    EXPECT_EQ(numbered[1].number, 9);
    EXPECT_EQ(numbered[1].text, "next");
}

} // namespace
