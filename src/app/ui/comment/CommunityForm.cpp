/*
 * Builds the form and carries a text from the box to the service and the answer back to the
 * message boxes. send takes the request as a callback, reads the session first and then calls it
 * with the user and token; the answer goes to showData or showTryAgain. Those two set the flags,
 * and redraw turns flags and texts into what is visible. m_sending spans the whole trip, from
 * before the session read until an answer or an early end.
 */
#include "CommunityForm.h"

#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "toolkit/DelayedAction.h"
#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"
#include "ui/auth/AccountBackdrop.h"
#include "ui/auth/AccountNavigation.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/AccountStyle.h"
#include "ui/auth/Login.h"
#include "ui/auth/UserSession.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds a coloured bar with an icon and gives its empty label back through `label`, so that
// redraw can fill it later. The bar belongs to `parent`.
QWidget *messageBox(const QColor &colour, const QString &icon, QLabel **label, QWidget *parent)
{
    auto *box = new QWidget(parent);
    // A plain child widget paints its Window colour only with auto fill on.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    auto *symbol = new QLabel(box);
    symbol->setPixmap(IconFont::pixmap(icon, 18, Qt::white, box->devicePixelRatioF()));
    row->addWidget(symbol);
    *label = AccountStyle::label(QString(), 12, QFont::Normal, Qt::white, box);
    (*label)->setWordWrap(true);
    row->addWidget(*label, 1);
    // Hidden explicitly, so that showing the form does not show the bar with it.
    box->hide();
    return box;
}

// The text box's frame: a translucent white fill and a 1 px border, red while
// the text is invalid.
class TextFrame : public QWidget
{
public:
    // `invalid` is asked at each paint, which is why setTextInvalid has to repaint the frame after
    // changing the flag.
    TextFrame(std::function<bool()> invalid, QWidget *parent)
        : QWidget(parent)
        , m_invalid(std::move(invalid))
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_invalid() ? AccountStyle::red() : QColor(Qt::white), 1));
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    std::function<bool()> m_invalid;
};

} // namespace

CommunityForm::CommunityForm(const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
    , m_errorText(setup.errorText)
    , m_backdrop(new AccountBackdrop(10, 0.5, this))
    , m_leftArea(new QWidget(this))
    , m_panel(new QWidget(this))
    , m_textBox(new QPlainTextEdit)
{
    setFocusPolicy(Qt::StrongFocus);
    m_backdrop->setImageUrl(setup.image);
    auto *left = new QVBoxLayout(m_leftArea);
    left->setContentsMargins(40, 40, 40, 40);
    left->addStretch(1);
    auto *heading
        = AccountStyle::label(QStringLiteral("JUST ME AND YOU !"), 34, QFont::Black, Qt::white, nullptr);
    heading->setAlignment(Qt::AlignRight);
    left->addWidget(heading);
    auto *subtitle
        = AccountStyle::label(setup.subtitle, 14, QFont::Normal, AccountStyle::dimWhite(), nullptr);
    subtitle->setAlignment(Qt::AlignRight);
    left->addWidget(subtitle);
    left->addStretch(1);
    m_leftArea->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_panel->setObjectName(QStringLiteral("formPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, AccountStyle::panel());
    m_panel->setPalette(palette);

    m_textBox->setObjectName(QStringLiteral("textBox"));
    m_textBox->setPlaceholderText(setup.hint);
    // Tab moves the focus on instead of typing a tab character.
    m_textBox->setTabChangesFocus(true);
    m_textBox->setFont(AccountStyle::font(14));
    // Five lines of the box's own font plus 16 px, so the font must be set before this: a line
    // spacing of 20 px gives 116 px.
    m_textBox->setFixedHeight(5 * QFontMetrics(m_textBox->font()).lineSpacing() + 16);
    m_textBox->setFrameShape(QFrame::NoFrame);
    QPalette textPalette = m_textBox->palette();
    textPalette.setColor(QPalette::Base, Qt::transparent);
    textPalette.setColor(QPalette::Text, Qt::white);
    textPalette.setColor(QPalette::PlaceholderText, AccountStyle::faintWhite());
    m_textBox->setPalette(textPalette);
    // With the Base colour transparent and the viewport unfilled, the fill that TextFrame paints
    // shows through behind the text.
    m_textBox->viewport()->setAutoFillBackground(false);
    // The text box gets its key presses itself, so the form has to filter them to catch Return.
    m_textBox->installEventFilter(this);
    m_textFrame = new TextFrame([this] { return m_textInvalid; }, m_panel);
    auto *frameLayout = new QVBoxLayout(m_textFrame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    // The text box was made without a parent; adding it to this layout makes it a child of the
    // frame, which then owns it.
    frameLayout->addWidget(m_textBox);

    m_button = new AccountSendButton(
        setup.buttonText, QStringLiteral("check"), AccountSendButton::Look::Community, m_panel);
    m_button->setObjectName(QStringLiteral("sendButton"));
    m_errorBox = messageBox(AccountStyle::red(), QStringLiteral("warning"), &m_errorLabel, m_panel);
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    m_successBox
        = messageBox(AccountStyle::green(), QStringLiteral("check_circle"), &m_successLabel, m_panel);
    m_successBox->setObjectName(QStringLiteral("successBox"));

    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(20, 80, 20, 20);
    m_column->setSpacing(10);
    m_column->addWidget(m_textFrame);
    m_column->addWidget(m_button);
    // Hidden widgets take no room in the layout, so either message appears right below the button,
    // and the success message moves up into the button's place when redraw hides it.
    m_column->addWidget(m_errorBox);
    m_column->addWidget(m_successBox);
    m_column->addStretch(1);

    // Runs when the event loop is next reached, after the derived constructors have finished. With
    // `this` as context, the call is dropped if the form is deleted first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

QString CommunityForm::text() const
{
    return m_textBox->toPlainText();
}

void CommunityForm::send(Post post)
{
    if (m_sending || !m_setup.hasValues)
        return;
    // Set before the session is read, so that a second call during the read is dropped as well as
    // one during the request.
    m_sending = true;
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::Profile,
        this, [this, post = std::move(post)](const UserSession::SessionRead &read) {
            // The session layer has said why the token could not be read.
            if (!read.unreadable.isEmpty()) {
                // Each early return has to release the flag, or the form would ignore later sends.
                m_sending = false;
                return;
            }
            // The login opens over the form and the text stays in the box.
            if (!read.credentials) {
                m_sending = false;
                AccountNavigation::push(this, new Login);
                return;
            }
            const UserSession::Credentials *session = &*read.credentials;
            post(session->id, session->token, [this](apiRest::Response response) {
                m_sending = false;
                // What people wrote stays out of the log: status and length only.
                if (response)
                    qInfo().noquote() << "Community form answer:" << response->statusCode << "with"
                                      << response->body.size() << "characters";
                // If another screen covers the form by now, the answer is dropped: no message, no
                // clearing of the text and no timed close. The flag has been released before this
                // check, so the form can send again.
                if (!AccountNavigation::isOnTop(this))
                    return;
                const AccountAnswer answer = AccountAnswer::readForm(response);
                if (answer.accepted()) {
                    m_successText = answer.message;
                    showData();
                    m_textBox->clear();
                } else if (answer.outcome == AccountAnswer::Outcome::Refused) {
                    // Only a refusal brings its own message. The last branch leaves m_errorText as
                    // it is; it starts out as the text from the setup.
                    m_errorText = answer.message;
                    showTryAgain();
                } else {
                    showTryAgain();
                }
            });
        });
}

void CommunityForm::showData()
{
    // The two flags are never both true: showData and showTryAgain each set one and clear the
    // other. Both are false until the first answer.
    m_errorShown = false;
    m_successShown = true;
    redraw();
    DelayedAction::run(this, closeDelayMs, [this] { AccountNavigation::popIfOnTop(this); });
}

void CommunityForm::showTryAgain()
{
    m_errorShown = true;
    m_successShown = false;
    redraw();
}

void CommunityForm::redraw()
{
    m_button->setVisible(!m_successShown);
    // The texts are read here, so they must be assigned before showData or showTryAgain is called,
    // as send does.
    m_errorLabel->setText(ServerText::prepared(m_errorText, ServerText::Lines::Many));
    m_errorBox->setVisible(m_errorShown);
    m_successLabel->setText(ServerText::prepared(m_successText, ServerText::Lines::Many));
    m_successBox->setVisible(m_successShown);
    update();
}

void CommunityForm::setTextInvalid(bool invalid)
{
    m_textInvalid = invalid;
    m_textFrame->update();
}

bool CommunityForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the key on the number pad. With Shift held, the event goes on to the box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            submitText();
            // Swallowed here, or the box would also insert a line break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommunityForm::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    m_leftArea->setGeometry(0, 0, int(width() / 1.8), height());
    // The fraction is cut off once and the same value is used for position and width, so the
    // panel's right edge meets the form's edge exactly.
    const int panelWidth = int(width() / AccountStyle::panelDivisor);
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
