#pragma once

#include "AccountForm.h"

namespace corvane {

// Changes the signed-in user's display name and stores it on success.
class Edit : public AccountForm
{
    Q_OBJECT

public:
    static constexpr int minimumNameLength = 3;

    explicit Edit(QWidget *parent = nullptr);

    static bool nameValid(const QString &name) { return name.size() >= minimumNameLength; }

protected:
    void submitField(int index) override;
    bool validate() override;
    void send() override;
};

} // namespace corvane
