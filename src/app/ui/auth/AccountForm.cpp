/*
 * Runs the shared form as a small state machine over the cursor, the busy flag and the message.
 * Derived forms add their fields and supply the checking and the sending; goToValidate() is the
 * gate in front of both. At cursor 0 the keyboard focus sits in a field's editor, at the other
 * positions in the form itself, so the cursor and the focus have to move together. Changes to the
 * state end in redraw(), which copies it into the widgets.
 */
#include "AccountForm.h"

#include "AccountAssets.h"
#include "AccountBackdrop.h"
#include "AccountSendButton.h"
#include "AccountStyle.h"
#include "core/RemoteKeys.h"
#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr int panelMargin = 50;
constexpr int logoHeight = 40;

} // namespace

AccountForm::AccountForm(const Texts &texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_backdrop(new AccountBackdrop(5, 0.1, this))
    , m_panel(new QWidget(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    m_backdrop->setImage(AccountAssets::background());
    m_panel->setObjectName(QStringLiteral("accountPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette panelPalette = m_panel->palette();
    panelPalette.setColor(QPalette::Window, AccountStyle::panel());
    m_panel->setPalette(panelPalette);

    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(panelMargin, 20, panelMargin, 20);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    auto *logo = new QLabel(m_panel);
    logo->setAlignment(Qt::AlignCenter);
    const QImage logoImage = AccountAssets::image(AccountAssets::logo);
    // Without a logo picture the label just stays empty.
    if (!logoImage.isNull())
        logo->setPixmap(QPixmap::fromImage(logoImage.scaledToHeight(logoHeight, Qt::SmoothTransformation)));
    m_column->addWidget(logo);
    m_column->addSpacing(16);
    auto *heading = AccountStyle::label(texts.heading, texts.headingSize, QFont::Black, Qt::white, m_panel);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    m_column->addWidget(heading);
    m_column->addSpacing(4);
    // Remembers the layout position after the heading. Stretches and spacings count as items too,
    // so this is 5: the first field goes in at 5, the next at 6, all above the message box added
    // below.
    m_fieldInsertAt = m_column->count();

    m_messageBox = new QWidget(m_panel);
    m_messageBox->setObjectName(QStringLiteral("messageBox"));
    m_messageBox->setAutoFillBackground(true);
    QPalette boxPalette = m_messageBox->palette();
    boxPalette.setColor(QPalette::Window, AccountStyle::red());
    m_messageBox->setPalette(boxPalette);
    auto *boxRow = new QHBoxLayout(m_messageBox);
    boxRow->setContentsMargins(10, 8, 10, 8);
    auto *warning = new QLabel(m_messageBox);
    warning->setPixmap(IconFont::pixmap(QStringLiteral("warning"), 18, Qt::white, devicePixelRatioF()));
    boxRow->addWidget(warning);
    m_messageText = AccountStyle::label(QString(), 11, QFont::Normal, Qt::white, m_messageBox);
    m_messageText->setObjectName(QStringLiteral("messageText"));
    m_messageText->setWordWrap(true);
    boxRow->addWidget(m_messageText, 1);
    // A hidden widget takes no room in the layout, so the button moves down only when a message
    // shows.
    m_messageBox->hide();
    m_column->addWidget(m_messageBox);

    m_button = new AccountSendButton(
        texts.buttonText, texts.buttonIcon, AccountSendButton::Look::Account, m_panel);
    m_button->setObjectName(QStringLiteral("sendButton"));
    m_column->addWidget(m_button);
    connect(m_button, &AccountSendButton::clicked, this, [this] {
        // goToValidate() ignores any cursor position but 1, so a tap has to move the cursor there
        // first.
        m_cursor = 1;
        redraw();
        goToValidate();
    });
    // Without the label m_privacy stays null, which also makes the button the last cursor
    // position.
    if (texts.privacyLabel) {
        m_privacy = AccountStyle::label(
            QStringLiteral("Privacy Policy !"), 12, QFont::Bold, AccountStyle::faintWhite(), m_panel);
        m_privacy->setObjectName(QStringLiteral("privacyLabel"));
        m_privacy->setAlignment(Qt::AlignRight);
        m_column->addWidget(m_privacy);
    }
    m_column->addStretch(1);

    // Once the screen is on the stack, typing goes into the first field.
    QTimer::singleShot(0, this, [this] {
        // This runs only when control is back in the event loop. By then the derived constructor
        // has added its fields; called directly from here, focusField(0) would find none.
        m_cursor = 0;
        focusField(0);
        redraw();
    });
}

// Fields appear in the order they are added. Each one keeps its index for submitField(), so the
// list must not be reordered later.
AccountField *AccountForm::addField(const QString &label, const QString &icon, AccountField::Kind kind)
{
    auto *field = new AccountField(label, icon, kind, m_panel);
    const int index = int(m_fields.size());
    m_fields.append(field);
    m_column->insertWidget(m_fieldInsertAt++, field);
    connect(field, &AccountField::submitted, this, [this, index] { submitField(index); });
    return field;
}

// Checks all fields and sends only if they pass. The form is redrawn either way.
void AccountForm::goToValidate()
{
    if (m_cursor != 1 || m_busy)
        return;
    const bool valid = validate();
    qInfo().noquote() << "ok";
    redraw();
    if (valid)
        send();
}

// While busy, goToValidate() returns at once. A derived form that sets this must clear it when its
// request ends, on failure too, or nothing can be sent again.
void AccountForm::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setBusy(busy, m_texts.busyText);
    redraw();
}

void AccountForm::showMessage(const QString &message)
{
    m_message = message;
    m_messageShown = true;
    redraw();
}

void AccountForm::hideMessage()
{
    // The text itself is kept and only the box disappears, so message() still returns the last
    // one.
    m_messageShown = false;
    redraw();
}

void AccountForm::moveToButton()
{
    // The cursor must change before the focus does: focusInEvent() hands the focus back to the
    // first field while the cursor is still 0.
    m_cursor = 1;
    setFocus(Qt::OtherFocusReason);
    redraw();
}

void AccountForm::focusField(int index)
{
    // An index out of range gives null from field() and is ignored.
    if (AccountField *f = field(index))
        f->focusEditor();
}

void AccountForm::redraw()
{
    m_messageText->setText(ServerText::prepared(m_message, ServerText::Lines::Many));
    m_messageBox->setVisible(m_messageShown);
    m_button->setHighlighted(m_cursor == 1);
    if (m_privacy)
        AccountStyle::setColor(m_privacy, m_cursor == 2 ? QColor(Qt::white) : AccountStyle::faintWhite());
    update();
}

// Handles the keys that reach the form itself. A code of 0 means the key is none of the remote's,
// and it goes on to the default handling.
void AccountForm::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    switch (code) {
    case RemoteKeys::KeyCodeDown:
        // The last position is 1, or 2 with the privacy label; beyond it the cursor stays put.
        if (m_cursor < lastPosition()) {
            ++m_cursor;
            // Off the fields, keys belong to the form again.
            setFocus(Qt::OtherFocusReason);
        } else {
            qInfo().noquote() << "play sound";
        }
        break;
    case RemoteKeys::KeyCodeUp:
        if (m_cursor > 0)
            --m_cursor;
        else
            qInfo().noquote() << "play sound";
        // Coming back up leads to the first field, whichever one was edited last. Pressing up at
        // the top does the same.
        if (m_cursor == 0)
            focusField(0);
        break;
    case RemoteKeys::KeyCodeLeft:
    case RemoteKeys::KeyCodeRight:
        qInfo().noquote() << "play sound";
        break;
    case RemoteKeys::KeyCodeSelect:
        // At the fields or the privacy label this does nothing, since goToValidate() acts only at
        // cursor 1.
        if (!m_busy)
            goToValidate();
        break;
    default:
        break;
    }
    redraw();
}

void AccountForm::focusInEvent(QFocusEvent *event)
{
    // With the cursor on the fields, typing belongs to them: the form passes
    // on a focus that the navigator or the window hands it.
    if (m_cursor == 0 && !m_fields.isEmpty()) {
        focusField(0);
        return;
    }
    QWidget::focusInEvent(event);
}

void AccountForm::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    const int panelWidth = int(width() / AccountStyle::panelDivisor);
    // The left edge is computed from the rounded width, so the panel ends exactly at the window's
    // right edge.
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
