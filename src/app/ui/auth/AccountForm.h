#pragma once

#include "AccountField.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace corvane {

class AccountBackdrop;
class AccountSendButton;

// The frame the login, name, password and contact forms share: the blurred
// background, a panel two-fifths of the window wide on the right with the
// logo, the heading, the fields, a red message box and the send button; a
// cursor over the fields (0), the button (1) and, on the login form, the
// privacy label (2). Select sends at cursor 1 unless busy; Return in a field
// submits that field; a tap on the button sends at once. A send while one is
// in flight is ignored.
class AccountForm : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString heading;
        QString buttonText;
        QString busyText;
        QString buttonIcon;
        bool privacyLabel = false;
        int headingSize = 18;
    };

    int cursor() const { return m_cursor; }
    bool isBusy() const { return m_busy; }
    bool isMessageShown() const { return m_messageShown; }
    QString message() const { return m_message; }
    int fieldCount() const { return int(m_fields.size()); }
    AccountField *field(int index) const { return m_fields.value(index); }
    AccountSendButton *sendButton() const { return m_button; }
    QWidget *messageBox() const { return m_messageBox; }
    QLabel *privacyLabel() const { return m_privacy; }

protected:
    explicit AccountForm(const Texts &texts, QWidget *parent = nullptr);

    AccountField *addField(const QString &label, const QString &icon, AccountField::Kind kind);
    // Return in field `index`: check it and move on; never sends.
    virtual void submitField(int index) = 0;
    // Computes every field's validity; true when all pass.
    virtual bool validate() = 0;
    virtual void send() = 0;

    // Sends when the cursor is on the button, nothing is in flight and every
    // field passes.
    void goToValidate();
    void setBusy(bool busy);
    void showMessage(const QString &message);
    void hideMessage();
    // The keyboard focus leaves the fields for the form; the cursor goes to the button.
    void moveToButton();
    void focusField(int index);
    void redraw();

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int lastPosition() const { return m_privacy ? 2 : 1; }

    Texts m_texts;
    int m_cursor = 0;
    bool m_busy = false;
    bool m_messageShown = false;
    QString m_message;
    AccountBackdrop *m_backdrop;
    QWidget *m_panel;
    QVBoxLayout *m_column;
    int m_fieldInsertAt = 0;
    QList<AccountField *> m_fields;
    QWidget *m_messageBox;
    QLabel *m_messageText;
    AccountSendButton *m_button;
    QLabel *m_privacy = nullptr;
};

} // namespace corvane
