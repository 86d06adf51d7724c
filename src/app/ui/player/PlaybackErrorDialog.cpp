#include "PlaybackErrorDialog.h"

#include "toolkit/IconFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

PlaybackErrorDialog::PlaybackErrorDialog(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("playbackErrorPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#playbackErrorPanel { background: black; border-radius: 16px; }"));

    auto *title = new QLabel(QStringLiteral("Playback Error"), m_panel);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    auto *message = new QLabel(
        QStringLiteral("The video failed to load.\nPlease check your connection or try again."), m_panel);
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));

    m_goBack = new QPushButton(
        IconFont::icon(QStringLiteral("arrow_back"), Qt::red), QStringLiteral("Go Back"), m_panel);
    m_goBack->setObjectName(QStringLiteral("goBack"));
    m_goBack->setStyleSheet(QStringLiteral("QPushButton { color: red; background: transparent; border: none;"
                                           " font-size: 15px; padding: 8px 16px; }"));
    m_retry = new QPushButton(
        IconFont::icon(QStringLiteral("refresh"), Qt::green), QStringLiteral("Retry"), m_panel);
    m_retry->setObjectName(QStringLiteral("retry"));
    m_retry->setStyleSheet(
        QStringLiteral("QPushButton { color: #4caf50; background: transparent; border: none;"
                       " font-size: 15px; padding: 8px 16px; }"));
    connect(m_goBack, &QPushButton::clicked, this, &PlaybackErrorDialog::goBack);
    connect(m_retry, &QPushButton::clicked, this, &PlaybackErrorDialog::retry);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_goBack);
    buttons->addStretch();
    buttons->addWidget(m_retry);
    buttons->addStretch();
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(message);
    column->addLayout(buttons);

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
}

bool PlaybackErrorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PlaybackErrorDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void PlaybackErrorDialog::resizeEvent(QResizeEvent *)
{
    const QSize size = m_panel->sizeHint().expandedTo(QSize(360, 0));
    m_panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void PlaybackErrorDialog::mousePressEvent(QMouseEvent *event)
{
    // Modal: a tap beside the panel goes nowhere.
    event->accept();
}

} // namespace corvane
