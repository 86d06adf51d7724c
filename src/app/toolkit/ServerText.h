#pragma once

#include <QLabel>
#include <QString>

namespace corvane {

// Text that came from a server, made fit for a label. Titles, names and
// descriptions are the catalogue's to choose, so they may hold anything:
// terminal escapes, line breaks in a one-line title, a right-to-left override
// that would turn the rest of the line around, or markup that Qt's automatic
// rich-text detection would render.
namespace ServerText {

// One: a single line, elided. Wrapped: a single paragraph that wraps at the
// label's width (a title that may take two lines). Many: the text's own line
// breaks stay, and it wraps.
enum class Lines { One, Wrapped, Many };

// Control characters out (in one line or paragraph, line breaks and tabs
// become spaces); direction embeddings, overrides and isolates that the text
// leaves open are closed, and text that holds any is isolated as a whole, so
// that nothing in it reaches the text around it. Text without them comes back
// unchanged but for the control characters.
QString prepared(const QString &text, Lines lines = Lines::One);

// For a tooltip, which Qt shows as rich text whenever it looks like markup:
// prepared as one line, and then, only if it would read as markup, written as
// rich text that shows those characters literally. Plain titles stay as they are.
QString toolTip(const QString &text);

// For a button, which reads an ampersand as the mark of its shortcut key:
// prepared as one line, with each ampersand doubled so it shows as itself.
QString buttonText(const QString &text);

// For a console line: control characters out (an escape sequence would act on
// the terminal), line breaks as spaces (a break would forge a line of its own)
// and every direction mark out (a terminal has no isolation to offer).
QString forConsole(const QString &text);

} // namespace ServerText

// A label for server text: always plain text, prepared as above. A one-line
// label elides its text at whatever width it is given and asks a layout for
// no more than a few characters as its minimum, so a long title neither
// widens its screen nor draws past its box; a wrapped label or one of several
// lines wraps.
class ServerLabel : public QLabel
{
public:
    explicit ServerLabel(QWidget *parent = nullptr, ServerText::Lines lines = ServerText::Lines::One);
    ServerLabel(const QString &text, QWidget *parent, ServerText::Lines lines = ServerText::Lines::One);

    // Hides QLabel::setText (call it on a ServerLabel): the text is prepared first.
    void setText(const QString &text);
    // The text as prepared, before eliding.
    const QString &fullText() const { return m_text; }
    // What a one-line label draws at its present width (the whole text for the others).
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ServerText::Lines m_lines;
    QString m_text;
};

} // namespace corvane
