/*
 * Fills the shared player dialog with a centred failure message and two buttons, one to leave and
 * one to try again. It performs neither action: each click is passed on as a signal for the owner
 * to handle.
 */
#include "PlaybackErrorDialog.h"

#include "toolkit/IconFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {

PlaybackErrorDialog::PlaybackErrorDialog(const ScreenStyle::Player &style, QWidget *parent)
    : PlayerDialog(style, parent)
{
    auto *title = new QLabel(QStringLiteral("Playback Error"), panel());
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 20px;")
                             .arg(ScreenStyle::css(style.foreground)));
    auto *message = new QLabel(
        QStringLiteral("The video failed to load.\nPlease check your connection or try again."), panel());
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(ScreenStyle::css(style.foreground)));

    // Both buttons are kept as members, unlike the labels, which are needed only during
    // construction.
    m_goBack = textButton(QStringLiteral("Go Back"), QStringLiteral("goBack"), style.leaveAccent,
        IconFont::icon(QStringLiteral("arrow_back"), style.leaveAccent));
    // The icon takes its own colour here, whereas the other button uses one accent for text and
    // icon.
    m_retry = textButton(QStringLiteral("Retry"), QStringLiteral("retry"), style.goOnAccent,
        IconFont::icon(QStringLiteral("refresh"), style.goOnIcon));
    connect(m_goBack, &QPushButton::clicked, this, &PlaybackErrorDialog::goBack);
    connect(m_retry, &QPushButton::clicked, this, &PlaybackErrorDialog::retry);

    // Equal stretches before, between and after the buttons spread them evenly across the row.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_goBack);
    buttons->addStretch();
    buttons->addWidget(m_retry);
    buttons->addStretch();
    setContent(title, message, buttons);
}

} // namespace corvane
