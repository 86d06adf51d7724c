#pragma once

#include "api/apiRest.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace corvane {

class AccountBackdrop;
class AccountSendButton;

// What the comment and review forms share: the blurred picture, "JUST ME AND
// YOU !" on the left, and on the right a five-line text box, the send button
// and a red or green box with the service's message; the form closes itself
// 3 s after a success. A send while one is in flight is ignored; without a
// complete session the form opens the login instead of sending.
class CommunityForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int closeDelayMs = 3000;

    QString text() const;
    QPlainTextEdit *textBox() const { return m_textBox; }
    AccountSendButton *sendButton() const { return m_button; }
    bool errorShown() const { return m_errorShown; }
    bool successShown() const { return m_successShown; }
    QString errorText() const { return m_errorText; }
    QString successText() const { return m_successText; }
    bool isSending() const { return m_sending; }
    QWidget *errorBox() const { return m_errorBox; }
    QWidget *successBox() const { return m_successBox; }

protected:
    struct Setup
    {
        QString kind;
        qint64 id = 0;
        QString image;
        QString subtitle;
        QString hint;
        QString buttonText;
        QString errorText;
        bool hasValues = true;
    };
    CommunityForm(const Setup &setup, QWidget *parent);

    const Setup &setup() const { return m_setup; }
    bool isChannel() const { return m_setup.kind == QLatin1String("channel"); }
    // Where the rating row goes, above the text box.
    QVBoxLayout *column() const { return m_column; }

    // The form's send: the session first, then `post` with it; the answer
    // shows in the boxes.
    using Post = std::function<void(qint64 user, const QString &token, apiRest::Callback done)>;
    void send(Post post);
    void showData();
    void showTryAgain();
    virtual void redraw();
    // Return in the text box (Shift+Return starts a new line).
    virtual void submitText() { }
    // Red border on the text box.
    void setTextInvalid(bool invalid);
    bool textInvalid() const { return m_textInvalid; }

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Setup m_setup;
    bool m_sending = false;
    bool m_textInvalid = false;
    QWidget *m_textFrame;
    bool m_errorShown = false;
    bool m_successShown = false;
    QString m_errorText;
    QString m_successText;
    AccountBackdrop *m_backdrop;
    QWidget *m_leftArea;
    QWidget *m_panel;
    QVBoxLayout *m_column;
    QPlainTextEdit *m_textBox;
    AccountSendButton *m_button;
    QWidget *m_errorBox;
    QLabel *m_errorLabel;
    QWidget *m_successBox;
    QLabel *m_successLabel;
};

} // namespace corvane
