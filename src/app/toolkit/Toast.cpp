/*
 * Queues messages per window and fades them in and out one at a time. A new toast is a hidden
 * child of the top-level window; it starts at once if no sibling has started, else it waits in the
 * window's child list. A timer begins the fade-out, and the end of that fade calls finish(), which
 * starts the next waiting toast and schedules its own deletion.
 */
#include "toolkit/Toast.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

namespace corvane {

namespace {
constexpr int fadeMs = 180;
constexpr int bottomMargin = 60;
constexpr int radius = 22;
constexpr int paddingX = 24;
constexpr int paddingY = 12;
} // namespace

Toast *Toast::show(
    QWidget *anchor, const QString &text, const QColor &background, int durationMs, const QColor &textColor)
{
    if (!anchor)
        return nullptr;
    QWidget *window = anchor->window();
    auto *toast = new Toast(window, text, background, std::max(1, durationMs), textColor);
    if (!running(window))
        toast->start();
    return toast;
}

Toast::Toast(
    QWidget *window, const QString &text, const QColor &background, int durationMs, const QColor &textColor)
    : QWidget(window)
    , m_text(text)
    , m_textColor(textColor)
    , m_background(background)
    , m_durationMs(durationMs)
    , m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("corvaneToast"));
    m_font = font();
    m_font.setPixelSize(16);
    m_font.setWeight(QFont::Medium);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
    // The fade-in ends with this signal too; m_finishing keeps that one from closing the toast.
    connect(m_fade, &QVariantAnimation::finished, this, [this]() {
        if (m_finishing)
            finish();
    });
    window->installEventFilter(this);
    // An explicitly hidden child stays hidden when its window is shown, so a waiting toast cannot
    // appear early.
    hide();
}

Toast *Toast::running(QWidget *window)
{
    const auto toasts = window->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly);
    for (Toast *toast : toasts) {
        if (toast->m_started)
            return toast;
    }
    return nullptr;
}

void Toast::start()
{
    m_started = true;
    place();
    // Qualified because the static show() of this class hides the inherited one.
    QWidget::show();
    raise();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fadeMs);
    m_fade->start();
    // The time includes the fade-in but not the fade-out: 2000 ms leads to finish() at about 2180
    // ms.
    QTimer::singleShot(m_durationMs, this, [this]() {
        m_finishing = true;
        m_fade->stop();
        // Starting from the current opacity avoids a jump when the time runs out during the
        // fade-in.
        m_fade->setStartValue(m_opacity);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(fadeMs);
        m_fade->start();
    });
}

void Toast::finish()
{
    QWidget *window = parentWidget();
    hide();
    // Deletion comes later, so running() could still find this toast; a message shown meanwhile
    // would then wait behind it and never start.
    m_started = false;
    if (window) {
        // The next waiting toast, in the order they were shown.
        const auto toasts = window->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly);
        for (Toast *toast : toasts) {
            if (toast != this && !toast->m_started && !toast->m_finishing) {
                toast->start();
                break;
            }
        }
    }
    // Not a direct delete: this runs inside a signal of m_fade, which is a child of this toast.
    deleteLater();
}

void Toast::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // A window 1000 wide leaves 800 - 48 = 752 for text; below a width of 160 the floor of 80
    // applies.
    const int maxText = std::max(80, window->width() * 4 / 5 - 2 * paddingX);
    const QRect text = QFontMetrics(m_font).boundingRect(
        QRect(0, 0, maxText, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    const QSize size(std::max(text.width() + 2 * paddingX, 2 * radius),
        std::min(text.height() + 2 * paddingY, window->height()));
    resize(size);
    move((window->width() - size.width()) / 2, window->height() - bottomMargin - size.height());
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_started)
        place();
    // The raise waits for the event loop, because a child is announced while it is still being
    // constructed.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_started)
        QTimer::singleShot(0, this, [this]() { raise(); });
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(rect().adjusted(paddingX, paddingY, -paddingX, -paddingY),
        Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

} // namespace corvane
