/*
 * Puts a single-line or a multi-line editor behind one interface and paints the frame, label and
 * icon around it. The kind passed to the constructor decides which of the two editor pointers is
 * set; the other stays null, and the methods pick the one that exists. The editor holds the
 * keyboard focus, so an event filter on it tells the field when to repaint and when Return was
 * pressed.
 */
#include "AccountField.h"

#include "AccountStyle.h"
#include "toolkit/IconFont.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace corvane {

namespace {

// sizeHint(), editorRect() and paintEvent() all measure with these values, so a change moves the
// editor and the painted parts together.
constexpr int labelHeight = 16;
constexpr int padding = 8;
constexpr int iconSize = 20;
constexpr int lineHeight = 22;
constexpr int multiLines = 5;

} // namespace

AccountField::AccountField(const QString &label, const QString &icon, Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_icon(icon)
    , m_kind(kind)
{
    QWidget *editor = nullptr;
    if (kind == Kind::MultiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next widget instead of typing a tab character, as it does in the
        // single-line editor.
        m_multi->setTabChangesFocus(true);
        m_multi->installEventFilter(this);
        editor = m_multi;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        if (kind == Kind::Obscured)
            m_line->setEchoMode(QLineEdit::Password);
        editor = m_line;
    }
    editor->setObjectName(QStringLiteral("editor"));
    editor->setAttribute(Qt::WA_TranslucentBackground);
    editor->setFont(AccountStyle::font(14));
    editor->installEventFilter(this);
    applyColours();
}

QString AccountField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void AccountField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

// The editor draws its own text from its palette while the frame, label and icon are painted here,
// so both have to be refreshed.
void AccountField::setValid(bool valid)
{
    m_valid = valid;
    applyColours();
    update();
}

QWidget *AccountField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_multi;
}

void AccountField::focusEditor()
{
    editor()->setFocus(Qt::OtherFocusReason);
}

bool AccountField::editorHasFocus() const
{
    return editor()->hasFocus();
}

QSize AccountField::sizeHint() const
{
    // One line gives 16 + 22 + 24 = 62, five lines give 16 + 110 + 24 = 150.
    const int lines = m_kind == Kind::MultiLine ? multiLines : 1;
    return { 200, labelHeight + lines * lineHeight + 3 * padding };
}

void AccountField::applyColours()
{
    const QColor textColour = m_valid ? Qt::white : AccountStyle::red();
    QPalette palette = editor()->palette();
    palette.setColor(QPalette::Text, textColour);
    // A transparent base lets the frame's fill show through behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, AccountStyle::faintWhite());
    editor()->setPalette(palette);
}

QRect AccountField::editorRect() const
{
    // At a width of 200 the editor spans 8 to 164 and the icon starts at 172, which leaves one
    // padding between them. The top is pushed down by the label's height.
    return QRect(padding, labelHeight + padding, width() - 3 * padding - iconSize,
        height() - labelHeight - 2 * padding);
}

void AccountField::resizeEvent(QResizeEvent *)
{
    editor()->setGeometry(editorRect());
}

bool AccountField::eventFilter(QObject *watched, QEvent *event)
{
    // The frame's colour and thickness depend on the editor's focus, and a focus change in a child
    // does not repaint its parent.
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // Return submits the field and goes no further: the form must not read it as select.
    if (watched == editor() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the one on the keypad. With Shift held, the key falls through to the
        // editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            emit submitted();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = editor()->hasFocus();
    // Invalid wins over focused: a wrong field stays red while it is edited, and only the thicker
    // line shows the focus.
    const QColor colour = !m_valid ? AccountStyle::red()
        : focused                  ? QColor(Qt::white)
                                   : AccountStyle::faintWhite();
    const QColor iconColour = m_valid ? AccountStyle::dimWhite() : AccountStyle::red();
    painter.setPen(QPen(colour, focused ? 2 : 1));
    painter.setBrush(QColor(255, 255, 255, 12));
    // The pen is centred on the outline, so an inset of 1 keeps the focused line of width 2 within
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    painter.setFont(AccountStyle::font(11));
    painter.setPen(m_valid ? QColor(Qt::white) : AccountStyle::red());
    painter.drawText(
        QRect(padding, padding / 2, width() - 2 * padding, labelHeight), Qt::AlignVCenter, m_label);
    const QRect icon(width() - padding - iconSize, (height() - iconSize) / 2, iconSize, iconSize);
    IconFont::paint(painter, icon, m_icon, iconColour);
}

} // namespace corvane
