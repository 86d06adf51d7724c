/*
 * Runs awkward strings through the text functions and a label, then compares what a person would
 * read with what is expected. The first test walks the three line modes of prepared, while the
 * last two cover the tooltip and console forms. Those follow different rules: prepared keeps a
 * direction override and closes it, whereas forConsole drops it. The label and tooltip are judged
 * by how Qt treats the result, not by the raw string alone.
 */
#include "toolkit/ServerText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace corvane;
using ServerText::Lines;

namespace {

// Invisible Unicode direction controls, in pairs: an isolate and the pop that ends it, then a
// right-to-left override and its pop.
const QChar kFsi(0x2068), kPdi(0x2069), kRlo(0x202E), kPdf(0x202C);

struct Case
{
    const char *what;
    QString in;
    Lines lines;
    QString out;
};

} // namespace

TEST(ServerText, PreparesServerTextForALabel)
{
    // In one line, CR and LF each turn into a space, so CRLF leaves two; with Lines::Many the pair
    // folds into one newline. U+0085 also counts as a line break there, which is why it yields a
    // newline while its neighbours vanish. Closing runs from the inside out: the override's pop
    // comes first, then the isolate's.
    const std::vector<Case> cases = {
        { "plain text stays as it came", QStringLiteral("The Long Night"), Lines::One,
            QStringLiteral("The Long Night") },
        { "terminal escapes lose their control character", QStringLiteral("\x1b[31mRED\x1b[0m"), Lines::One,
            QStringLiteral("[31mRED[0m") },
        { "line breaks become spaces in one line", QStringLiteral("Part\r\nOne\tTwo"), Lines::One,
            QStringLiteral("Part  One Two") },
        { "line breaks stay where lines may wrap", QStringLiteral("Part\r\nOne\tTwo"), Lines::Many,
            QStringLiteral("Part\nOne Two") },
        { "a wrapped paragraph is one line that wraps", QStringLiteral("Part\r\nOne"), Lines::Wrapped,
            QStringLiteral("Part  One") },
        { "other control characters go", QStringLiteral("a\x01\x7f\u0085b"), Lines::Many,
            QStringLiteral("a\nb") },
        { "an override is closed and the text isolated", QStringLiteral("ab") + kRlo + QStringLiteral("cd"),
            Lines::One, kFsi + QStringLiteral("ab") + kRlo + QStringLiteral("cd") + kPdf + kPdi },
        { "a stray pop cannot close what surrounds the text", QStringLiteral("ab") + kPdf + kPdi, Lines::One,
            QStringLiteral("ab") },
        { "markup stays text", QStringLiteral("<b>Bold</b> & <i>more</i>"), Lines::One,
            QStringLiteral("<b>Bold</b> & <i>more</i>") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ServerText::prepared(c.in, c.lines), c.out) << c.what;
}

TEST(ServerLabel, ShowsMarkupAsTextAndALongTitleWithinItsBox)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new ServerLabel(QStringLiteral("<b>Bold</b>\nnext"), &window);
    layout->addWidget(label);
    // QLabel's default format guesses from the content, so the tags would be rendered if the
    // format were not fixed.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Bold</b> next"));

    // A title of a hundred thousand characters asks a layout for a few characters at least,
    // so the window is not pushed wider than the screen, and the label draws within its box.
    label->setText(QString(100000, QLatin1Char('W')));
    EXPECT_LT(label->minimumSizeHint().width(), 100);
    window.resize(300, 40);
    window.show();
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rendering lays the window out and paints all 100000 characters, so the width check below
    // sees the settled layout.
    window.render(&image);
    EXPECT_LE(window.minimumSizeHint().width(), 300);
}

TEST(ServerText, ToolTipsShowMarkupAsTextAndPlainTitlesAsTheyAre)
{
    // Qt shows a tooltip as rich text whenever it looks like markup.
    struct Tip
    {
        QString in;
        QString shown;
    };
    for (const Tip &tip : { Tip { QStringLiteral("The Long Night"), QStringLiteral("The Long Night") },
             Tip { QStringLiteral("<img src=\"/etc/x.png\"><b>Bold</b>"),
                 QStringLiteral("<img src=\"/etc/x.png\"><b>Bold</b>") },
             Tip { QStringLiteral("a &lt; b\nc"), QStringLiteral("a &lt; b c") } }) {
        const QString made = ServerText::toolTip(tip.in);
        // Repeats Qt's own choice between rich and plain, so the comparison is with the words on
        // screen whichever form toolTip picked. An entity such as &lt; must come out as those four
        // characters, not as a bracket.
        const QString shown
            = Qt::mightBeRichText(made) ? QTextDocumentFragment::fromHtml(made).toPlainText() : made;
        EXPECT_EQ(shown, tip.shown) << tip.in.toStdString();
    }
}

TEST(ServerText, ConsoleLinesCannotActOnTheTerminalOrForgeALine)
{
    // ESC, BEL and the one-character CSI U+009B go, but the printable rest of each sequence stays:
    // ESC[2J leaves [2J. CR and LF become two spaces, so the second part cannot start a line of
    // its own.
    const QString in = QStringLiteral("v\x1b]0;title\x07\x1b[2J\u009b1m\r\nforged") + kRlo
        + QStringLiteral("x") + QChar(0x2067) + QStringLiteral("y");
    EXPECT_EQ(ServerText::forConsole(in), QStringLiteral("v]0;title[2J1m  forgedxy"));
}
