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

enum class Lines { One, Many };

// Control characters out (in one line, line breaks and tabs become spaces);
// direction embeddings, overrides and isolates that the text leaves open are
// closed, and text that holds any is isolated as a whole, so that nothing in
// it reaches the text around it. Text without them comes back unchanged but
// for the control characters.
QString prepared(const QString &text, Lines lines = Lines::One);

} // namespace ServerText

// A label for server text: always plain text, prepared as above. A one-line
// label elides its text at whatever width it is given and asks a layout for
// no more than a few characters as its minimum, so a long title neither
// widens its screen nor draws past its box; a label of several lines wraps.
class ServerLabel : public QLabel
{
public:
    explicit ServerLabel(QWidget *parent = nullptr, ServerText::Lines lines = ServerText::Lines::One);
    ServerLabel(const QString &text, QWidget *parent, ServerText::Lines lines = ServerText::Lines::One);

    // Hides QLabel::setText (call it on a ServerLabel): the text is prepared first.
    void setText(const QString &text);
    // The text as prepared, before eliding.
    const QString &fullText() const { return m_text; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ServerText::Lines m_lines;
    QString m_text;
};

} // namespace corvane
