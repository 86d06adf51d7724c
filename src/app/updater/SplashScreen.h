#pragma once

#include "model/UpdateRecord.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

namespace corvane {

// The first screen: the app icon while the directory server is asked for the
// latest version record; whatever the answer, it then replaces itself by the
// launcher ("/home"). It takes no input. The request goes out once the icon
// has been painted (or the splash was covered or replaced before that): the
// first secure request loads the TLS library, which would otherwise hold up
// the program's first frame.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    const std::optional<UpdateRecord> &updateData() const { return m_updateData; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startCheckAfterThisTurn();
    void checkForUpdates();
    void handleUpdateData(const UpdateRecord &data);
    void navigateToHome();

    std::optional<UpdateRecord> m_updateData;
    QPixmap m_icon;
    bool m_checkStarted = false;
    bool m_left = false;
};

} // namespace corvane
