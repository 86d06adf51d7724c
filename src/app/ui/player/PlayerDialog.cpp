/*
 * Lays a scrim over the parent and keeps a panel in its centre. A derived dialog creates its
 * labels and buttons, then passes them to setContent. When the parent is resized, the event filter
 * copies its size to the dialog, and the resize event this causes centres the panel again.
 */
#include "PlayerDialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

PlayerDialog::PlayerDialog(const ScreenStyle::Player &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_panel(new QWidget(this))
{
    m_panel->setObjectName(QStringLiteral("dialogPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#dialogPanel { background: %1; border-radius: %2px; }")
                               .arg(ScreenStyle::css(m_style.dialogPanel))
                               .arg(m_style.dialogRadius));
    // A child outside any layout does not follow its parent's size, so the parent's resize events
    // are watched.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
}

// Call it once per dialog, since a widget holds a single layout.
void PlayerDialog::setContent(QLabel *title, QLabel *message, QLayout *buttons)
{
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(message);
    column->addLayout(buttons);
}

QPushButton *PlayerDialog::textButton(
    const QString &text, const QString &objectName, const QColor &colour, const QIcon &icon)
{
    auto *button = new QPushButton(icon, text, m_panel);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " font-size: 15px; padding: 8px 16px; }")
                              .arg(ScreenStyle::css(colour)));
    return button;
}

bool PlayerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PlayerDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_style.dialogScrim);
}

void PlayerDialog::resizeEvent(QResizeEvent *)
{
    // At least 360 wide: a hint of 300 by 180 in a 1000 by 600 player becomes 360 by 180 at (320,
    // 210).
    const QSize size = m_panel->sizeHint().expandedTo(QSize(360, 0));
    m_panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void PlayerDialog::mousePressEvent(QMouseEvent *event)
{
    // An unaccepted press would travel on to the parent widget.
    event->accept();
}

} // namespace corvane
