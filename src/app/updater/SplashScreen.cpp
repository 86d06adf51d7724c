#include "SplashScreen.h"

#include "core/Assets.h"
#include "core/DirectoryClient.h"
#include "core/Navigator.h"
#include "platform/PackageInfo.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPainter>

namespace corvane {

namespace {

// A JSON value as the console shows it: numbers without a needless ".0", a
// missing key as null.
QString consoleText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
        return QString::number(number);
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    const QJsonDocument document
        = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
{
    Assets::load();
    m_icon = QPixmap(Assets::path(QStringLiteral("assets/images/icon.png")));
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
                qInfo().noquote() << r.error;
                navigateToHome();
                return;
            }
            if (r.status != 200) {
                navigateToHome();
                return;
            }
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(r.body, &error);
            if (error.error != QJsonParseError::NoError) {
                qInfo().noquote() << "Malformed update record:" << error.errorString();
                navigateToHome();
                return;
            }
            if (!document.isObject()) {
                qInfo().noquote() << "Malformed update record: not a JSON object";
                navigateToHome();
                return;
            }
            m_updateData = document.object();
            handleUpdateData(*m_updateData);
        });
}

void SplashScreen::handleUpdateData(const QJsonObject &data)
{
    qInfo().noquote() << "handle";
    const qint64 current = PackageInfo::current().buildNumber.toLongLong();
    qInfo().noquote() << "Current version: " + QString::number(current);
    qInfo().noquote() << "Latest version: " + consoleText(data.value(QStringLiteral("versionCode")));
    qInfo().noquote() << "Min support version: " + consoleText(data.value(QStringLiteral("minSupport")));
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
    const int width = m_icon.height() > 0 ? m_icon.width() * height / m_icon.height() : height;
    const QRect target((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_icon);
}

} // namespace corvane
