#pragma once

#include "ui/auth/AccountForm.h"

namespace corvane {

// Sends a message to the service's support: an e-mail address, a name and the
// message, for anybody, signed in or not. Closes itself once it is accepted.
class Contact : public AccountForm
{
    Q_OBJECT

public:
    enum FieldIndex { Email, Name, Message };
    static constexpr int minimumEmailLength = 6;
    static constexpr int minimumNameLength = 3;
    static constexpr int minimumMessageLength = 6;

    explicit Contact(QWidget *parent = nullptr);

    // At least six characters and, over the whole text, a local part of
    // letters, digits and the usual marks, "@", and dot-separated host labels
    // ending in a letters-only top-level domain.
    static bool checkEmail(const QString &text);

protected:
    void submitField(int index) override;
    bool validate() override;
    void send() override;
};

} // namespace corvane
