#include "CompletionDialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

QPushButton *textButton(const QString &text, const QString &objectName, const char *colour, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " font-size: 15px; padding: 8px 16px; }")
                              .arg(QLatin1String(colour)));
    return button;
}

} // namespace

CompletionDialog::CompletionDialog(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    const bool next = kind == Kind::nextEpisode;
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("completionPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#completionPanel { background: black; border-radius: 16px; }"));

    auto *title
        = new QLabel(next ? QStringLiteral("Next Episode") : QStringLiteral("Series Complete"), m_panel);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    auto *message = new QLabel(next ? QStringLiteral("Do you want to play the next episode?")
                                    : QStringLiteral("You have reached the end of this series."),
        m_panel);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 179); font-size: 14px;"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *exitButton = textButton(QStringLiteral("Exit"), QStringLiteral("exit"), "red", m_panel);
    connect(exitButton, &QPushButton::clicked, this, &CompletionDialog::exit);
    buttons->addWidget(exitButton);
    if (next) {
        auto *play = textButton(QStringLiteral("Play Next"), QStringLiteral("playNext"), "#4caf50", m_panel);
        connect(play, &QPushButton::clicked, this, &CompletionDialog::playNext);
        buttons->addWidget(play);
    }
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

bool CompletionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void CompletionDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void CompletionDialog::resizeEvent(QResizeEvent *)
{
    const QSize size = m_panel->sizeHint().expandedTo(QSize(360, 0));
    m_panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void CompletionDialog::mousePressEvent(QMouseEvent *event)
{
    // Modal: a tap beside the panel goes nowhere.
    event->accept();
}

} // namespace corvane
