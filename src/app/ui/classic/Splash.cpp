/*
 * Plays a ten-step intro while a start-up check runs, then opens the home. The constructor starts
 * the check and puts all steps on timers. Each step sets its flag and restarts one shared progress
 * value, from which paintEvent redraws the whole picture. The check's answer and the last timer
 * both call redirect, and the second of these calls leaves the screen.
 */
#include "ui/classic/Splash.h"

#include "api/apiRest.h"
#include "core/Assets.h"
#include "model/CheckAnswer.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/ClockAnimation.h"
#include "toolkit/DelayedAction.h"
#include "toolkit/Toast.h"
#include "ui/auth/UserSession.h"
#include "widget/ClassicRoutes.h"

#include <QPainter>
#include <QPointer>

namespace corvane::classic {

namespace {

// The bars from the first to the last step: teal, blue-grey, deep orange
// accent, pink accent, red accent, deep purple.
const QColor barColors[] = { QColor(0x00, 0x96, 0x88), QColor(0x60, 0x7d, 0x8b), QColor(0xff, 0x6e, 0x40),
    QColor(0xff, 0x40, 0x81), QColor(0xff, 0x52, 0x52), QColor(0x67, 0x3a, 0xb7) };
// Serves as both the window's background and the first bar.
const QColor red(0xf4, 0x43, 0x36);

} // namespace

Splash::Splash(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, red);
    setPalette(palette);
    PreferenceStore preferences;
    // The settings are initialised before the check, which reads and writes the same store.
    SessionKeys::initSettings(preferences);
    check();
    // Steps begin 200 ms apart, the first at 0 and the tenth at 1800 ms. A movement also lasts 200
    // ms, so each ends about when the next begins.
    for (int step = 1; step <= 10; ++step)
        DelayedAction::run(this, (step - 1) * 200, [this, step] { showStep(step); });
    DelayedAction::run(this, 2000, [this] { update(); });
    DelayedAction::run(this, 2200, [this] { update(); });
    DelayedAction::run(this, leaveMs, [this] { redirect(); });
}

int Splash::stepsShown() const
{
    return int(std::count(m_steps.begin(), m_steps.end(), true));
}

void Splash::showStep(int step)
{
    m_steps[step - 1] = true;
    // Each movement takes 200 ms at constant speed.
    auto *move = new ClockAnimation(this);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    move->setDuration(200);
    move->setEasingCurve(QEasingCurve::Linear);
    connect(move, &ClockAnimation::valueChanged, this, [this](double value) {
        m_progress = value;
        update();
    });
    connect(move, &ClockAnimation::finished, move, &QObject::deleteLater);
    // Reset before the repaint, so the new step does not flash at full size from the progress its
    // predecessor left behind.
    m_progress = 0.0;
    move->start();
    update();
}

void Splash::check()
{
    PreferenceStore preferences;
    const bool signedIn = preferences.getBool(SessionKeys::loggedUser).value_or(false);
    // A user id of 0 stands for nobody signed in.
    const qint64 user = signedIn ? preferences.getInt(SessionKeys::idUser).value_or(0) : 0;
    apiRest::check(user, this, [this](apiRest::Response response) {
        // A malformed answer stores nothing; the intro still leaves.
        const Decoded<CheckAnswer> answer = response && response->statusCode == 200
            ? CheckAnswer::decode(response->body.toUtf8())
            : Decoded<CheckAnswer>::failure({});
        // The sign-out is reached just for an answer that also carries a subscription value.
        if (answer && answer->subscription) {
            PreferenceStore().setString(SessionKeys::newSubscribeEnabled, *answer->subscription);
            if (answer->secondValue == QLatin1String("403"))
                logout();
        }
        // Called for failed answers too, because redirect needs this call as well as the timer's.
        redirect();
    });
}

void Splash::logout()
{
    // The intro has left by the time the removals finish: the toast goes over
    // the window, and only when "LOGGED_USER" had a value.
    QPointer<QWidget> window = this->window();
    PreferenceStore preferences;
    UserSession::logout(preferences, CredentialStore::instance(), nullptr, [window](bool hadFlag) {
        if (hadFlag && window)
            Toast::show(
                window, QStringLiteral("You have logout in successfully !"), QColor(0x4c, 0xaf, 0x50));
    });
}

void Splash::redirect()
{
    // Leaves at the later of the check's end and the last step.
    if (!std::exchange(m_redirect, true))
        return;
    const auto &home = ClassicRoutes::builders().home;
    if (home)
        ClassicRoutes::replaceWith(this, home(Qt::black));
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    int newest = 0;
    for (int i = 0; i < 10; ++i)
        if (m_steps[i])
            newest = i + 1;
    // Just the newest step is in motion, and earlier ones are drawn at full width.
    auto grown = [&](int step, double full) { return step == newest ? full * m_progress : full; };
    if (m_steps[0])
        painter.fillRect(QRectF(0, 0, grown(1, w), h), red);
    // Each bar starts at the left edge and is a seventh narrower than the one below it, so a
    // stripe of each stays visible. At width 700 they are 600, 500 and so on down to 100, and the
    // drawing order matters.
    for (int k = 1; k <= 6; ++k) {
        if (m_steps[k])
            painter.fillRect(QRectF(0, 0, grown(k + 1, w / 7.0 * (7 - k)), h), barColors[k - 1]);
    }
    if (m_steps[7]) {
        // The white column appears at once in the fourth seventh, then step 9 spreads it both
        // ways. At width 700 it starts as 300 to 400, is 150 to 550 halfway and ends as 0 to 700.
        QRectF column(w * 3 / 7.0, 0, w / 7.0, h);
        if (m_steps[8]) {
            const double t = newest == 9 ? m_progress : 1.0;
            column = QRectF(column.left() * (1 - t), 0, column.width() + (w - column.width()) * t, h);
        }
        painter.fillRect(column, Qt::white);
        if (m_steps[9]) {
            Assets::load();
            const QImage logo(Assets::path(QStringLiteral("assets/images/logo.png")));
            if (!logo.isNull()) {
                // The logo is 300 wide with its proportions kept, so a 600 x 400 picture is drawn
                // 300 x 200.
                const QSizeF size(300, 300.0 * logo.height() / std::max(1, logo.width()));
                painter.drawImage(
                    QRectF(QPointF(w / 2.0 - size.width() / 2, h / 2.0 - size.height() / 2), size), logo);
            }
        }
    }
}

} // namespace corvane::classic
