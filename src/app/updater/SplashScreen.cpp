/*
 * Shows the app icon, asks the directory server once for the latest version record and then moves
 * on to the home route. The first paint or hide queues the request, and a failed, refused,
 * malformed or good answer each leads to navigateToHome, unless this screen has lost its route by
 * then. One flag limits the request to a single run, another the departure. The version numbers
 * are only logged; no branch depends on them.
 */
#include "SplashScreen.h"

#include "core/Assets.h"
#include "core/DirectoryClient.h"
#include "core/Navigator.h"
#include "model/UpdateRecord.h"
#include "platform/PackageInfo.h"
#include "toolkit/ServerText.h"

#include <QDebug>
#include <QPainter>

namespace corvane {

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
{
    m_icon = QPixmap::fromImage(Assets::image(QStringLiteral("assets/images/icon.png")));
    setAutoFillBackground(true);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    startCheckAfterThisTurn();
}

void SplashScreen::startCheckAfterThisTurn()
{
    if (m_checkStarted)
        return;
    m_checkStarted = true;
    // Queued, so that the request starts after the running paint or hide event has returned. The
    // flag is set first, which keeps further paints from queuing a second one.
    QMetaObject::invokeMethod(this, &SplashScreen::checkForUpdates, Qt::QueuedConnection);
}

void SplashScreen::checkForUpdates()
{
    DirectoryClient::get(
        QStringLiteral("/api/latest-update"), this, [this](const DirectoryClient::Response &r) {
            // Replaced before the answer came: the screen is on its way out.
            if (Navigator *navigator = Navigator::of(this); navigator && !navigator->routeOf(this))
                return;
            if (!r.answered) {
                qInfo().noquote() << ServerText::forConsole(r.error);
                navigateToHome();
                return;
            }
            if (r.status != 200) {
                navigateToHome();
                return;
            }
            const Decoded<UpdateRecord> record = UpdateRecord::decode(r.body);
            if (!record) {
                qInfo().noquote() << "Malformed update record:" << ServerText::forConsole(record.error());
                navigateToHome();
                return;
            }
            m_updateData = record.value();
            // Passes the stored copy, so the reference stays valid beyond the decoded local.
            handleUpdateData(*m_updateData);
        });
}

void SplashScreen::handleUpdateData(const UpdateRecord &data)
{
    qInfo().noquote() << "handle";
    // A build number that is not a plain integer reads as 0 here.
    const qint64 current = PackageInfo::current().buildNumber.toLongLong();
    qInfo().noquote() << "Current version: " + QString::number(current);
    // The record's values are the server's: written as text that cannot act on the terminal.
    qInfo().noquote() << "Latest version: " + ServerText::forConsole(data.versionCode);
    qInfo().noquote() << "Min support version: " + ServerText::forConsole(data.minSupport);
    navigateToHome();
}

void SplashScreen::navigateToHome()
{
    Navigator *navigator = Navigator::of(this);
    if (m_left || !navigator)
        return;
    Route *route = navigator->routeOf(this);
    if (!route || !route->isCurrent())
        return;
    // Set before the replacement starts, so a further call returns early.
    m_left = true;
    navigator->pushReplacementNamed(QStringLiteral("/home"));
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    // After this frame has reached the screen.
    startCheckAfterThisTurn();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_icon.isNull())
        return;
    const int height = 200;
    // The height is fixed and the width follows the icon's proportions: 512 x 256 is drawn as 400
    // x 200.
    const int width = m_icon.height() > 0 ? m_icon.width() * height / m_icon.height() : height;
    const QRect target((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_icon);
}

} // namespace corvane
