#pragma once

#include "AccountForm.h"

namespace corvane {

// Changes the account's password; the service answers with a fresh token and
// salt, which replace the stored ones.
class Password : public AccountForm
{
    Q_OBJECT

public:
    static constexpr int minimumLength = 6;
    enum FieldIndex { Old, New, Confirm };

    explicit Password(QWidget *parent = nullptr);

    static bool passwordValid(const QString &password) { return password.size() >= minimumLength; }
    static bool confirmationValid(const QString &newPassword, const QString &confirmation)
    {
        return passwordValid(confirmation) && confirmation == newPassword;
    }

protected:
    void submitField(int index) override;
    bool validate() override;
    void send() override;
};

} // namespace corvane
