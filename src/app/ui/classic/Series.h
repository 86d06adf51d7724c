#pragma once

#include "ui/classic/CatalogueGrid.h"

namespace corvane::classic {

// The classic series grid; a poster always opens the series detail, and the
// profile position opens the profile for a signed-in user, else the login.
class Series : public CatalogueGrid
{
    Q_OBJECT

public:
    explicit Series(const QColor &accent, QWidget *parent = nullptr);

    bool loginFlag() const { return m_login; }

protected:
    void start() override;
    void openProfile() override;
    void didPopNext() override;

private:
    void readLogin();

    bool m_login = false;
};

} // namespace corvane::classic
