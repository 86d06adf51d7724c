/*
 * Adds a two-row cursor and the sending of a comment to the shared form. Select on the remote and
 * a click on the button both end in addComment, which acts just while the cursor is on the button
 * row. It refuses empty text, encodes the rest and hands the form a request to run with the user's
 * id and token.
 */
#include "CommentAdd.h"

#include "CommentText.h"
#include "core/RemoteKeys.h"
#include "toolkit/DelayedAction.h"
#include "ui/auth/AccountSendButton.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace corvane {

namespace {

constexpr int tapDelayMs = 100;

} // namespace

CommentAdd::CommentAdd(const QString &kind, qint64 id, const QString &image, QWidget *parent)
    : CommentAdd(kind, id, image, true, parent)
{ }

CommentAdd::CommentAdd(QWidget *parent)
    : CommentAdd(QString(), 0, QString(), false, parent)
{ }

CommentAdd::CommentAdd(const QString &kind, qint64 id, const QString &image, bool hasValues, QWidget *parent)
    : CommunityForm(
        Setup { kind, id, image, QStringLiteral("Add your comment"),
            QStringLiteral("Write your comment here"), QStringLiteral("Send Comment"), QString(), hasValues },
        parent)
{
    connect(sendButton(), &AccountSendButton::clicked, this, [this] {
        // The row is set first because addComment returns on any other row. Moving the cursor back
        // up within the 100 ms therefore cancels the tap.
        m_row = 1;
        redraw();
        DelayedAction::run(this, tapDelayMs, [this] { addComment(); });
    });
}

void CommentAdd::submitText()
{
    // Takes the focus from the text box, so the next keys reach this form's keyPressEvent with the
    // cursor on the button.
    setFocus(Qt::OtherFocusReason);
    m_row = 1;
    redraw();
}

void CommentAdd::addComment()
{
    if (m_row != 1)
        return;
    const QString content = text();
    if (content.isEmpty()) {
        setTextInvalid(true);
        redraw();
        return;
    }
    setTextInvalid(false);
    const QString encoded = CommentText::encode(content);
    // The text is encoded beforehand and captured by value, so later edits in the box do not alter
    // this request.
    send([this, encoded](qint64 user, const QString &token, apiRest::Callback done) {
        const QString id = QString::number(setup().id);
        if (isChannel())
            apiRest::addCommentChannel(token, QString::number(user), id, encoded, setup().kind, this, done);
        else
            apiRest::addCommentPoster(token, QString::number(user), id, encoded, setup().kind, this, done);
    });
}

void CommentAdd::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    // Keys without a remote code keep Qt's normal handling and cause no redraw.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    if (code == RemoteKeys::KeyCodeDown && m_row == 0) {
        m_row = 1;
    } else if (code == RemoteKeys::KeyCodeUp && m_row == 1) {
        m_row = 0;
        // Going up must also give the box the focus, or typing would not reach it.
        textBox()->setFocus(Qt::OtherFocusReason);
    } else if (code == RemoteKeys::KeyCodeSelect) {
        addComment();
    } else {
        qInfo().noquote() << "play sound";
    }
    redraw();
}

void CommentAdd::redraw()
{
    CommunityForm::redraw();
    sendButton()->setHighlighted(m_row == 1);
}

} // namespace corvane
