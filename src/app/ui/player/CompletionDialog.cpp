/*
 * Builds one of two end-of-playback dialogs from the same title, message and button row, chosen by
 * the kind given at construction. Button clicks are forwarded as the dialog's own signals, so
 * whoever creates it decides what leaving or playing on means.
 */
#include "CompletionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {

CompletionDialog::CompletionDialog(Kind kind, const ScreenStyle::Player &style, QWidget *parent)
    : PlayerDialog(style, parent)
    , m_kind(kind)
{
    const bool next = kind == Kind::nextEpisode;
    auto *title
        = new QLabel(next ? QStringLiteral("Next Episode") : QStringLiteral("Series Complete"), panel());
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 20px;")
                             .arg(ScreenStyle::css(style.foreground)));
    auto *message = new QLabel(next ? QStringLiteral("Do you want to play the next episode?")
                                    : QStringLiteral("You have reached the end of this series."),
        panel());
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(ScreenStyle::css(style.secondaryText)));

    // The leading stretch pushes the buttons to the right.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *exitButton = textButton(QStringLiteral("Exit"), QStringLiteral("exit"), style.leaveAccent);
    connect(exitButton, &QPushButton::clicked, this, &CompletionDialog::exit);
    buttons->addWidget(exitButton);
    // Without a following episode this button is not created, so playNext() is never emitted by a
    // click in the series-complete form.
    if (next) {
        auto *play = textButton(QStringLiteral("Play Next"), QStringLiteral("playNext"), style.goOnAccent);
        connect(play, &QPushButton::clicked, this, &CompletionDialog::playNext);
        buttons->addWidget(play);
    }
    // The base class receives the finished pieces last, once the button row is filled.
    setContent(title, message, buttons);
}

} // namespace corvane
