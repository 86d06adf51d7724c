#pragma once

#include "AccountForm.h"

namespace corvane {

// Signs the user in with the account code, stores the session and closes.
// Opened while somebody is signed in, it closes at once.
class Login : public AccountForm
{
    Q_OBJECT

public:
    static constexpr int minimumCodeLength = 6;

    explicit Login(QWidget *parent = nullptr);

    static bool codeValid(const QString &code) { return code.size() >= minimumCodeLength; }

protected:
    void submitField(int index) override;
    bool validate() override;
    void send() override;

private:
    void getLogged();
};

} // namespace corvane
