#include "PlaybackErrorDialog.h"

#include "toolkit/IconFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {

PlaybackErrorDialog::PlaybackErrorDialog(QWidget *parent)
    : PlayerDialog(parent)
{
    auto *title = new QLabel(QStringLiteral("Playback Error"), panel());
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    auto *message = new QLabel(
        QStringLiteral("The video failed to load.\nPlease check your connection or try again."), panel());
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));

    m_goBack = textButton(QStringLiteral("Go Back"), QStringLiteral("goBack"), QStringLiteral("red"),
        IconFont::icon(QStringLiteral("arrow_back"), Qt::red));
    m_retry = textButton(QStringLiteral("Retry"), QStringLiteral("retry"), QStringLiteral("#4caf50"),
        IconFont::icon(QStringLiteral("refresh"), Qt::green));
    connect(m_goBack, &QPushButton::clicked, this, &PlaybackErrorDialog::goBack);
    connect(m_retry, &QPushButton::clicked, this, &PlaybackErrorDialog::retry);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_goBack);
    buttons->addStretch();
    buttons->addWidget(m_retry);
    buttons->addStretch();
    setContent(title, message, buttons);
}

} // namespace corvane
