#include "CompletionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {

CompletionDialog::CompletionDialog(Kind kind, QWidget *parent)
    : PlayerDialog(parent)
    , m_kind(kind)
{
    const bool next = kind == Kind::nextEpisode;
    auto *title
        = new QLabel(next ? QStringLiteral("Next Episode") : QStringLiteral("Series Complete"), panel());
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    auto *message = new QLabel(next ? QStringLiteral("Do you want to play the next episode?")
                                    : QStringLiteral("You have reached the end of this series."),
        panel());
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 179); font-size: 14px;"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *exitButton = textButton(QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("red"));
    connect(exitButton, &QPushButton::clicked, this, &CompletionDialog::exit);
    buttons->addWidget(exitButton);
    if (next) {
        auto *play
            = textButton(QStringLiteral("Play Next"), QStringLiteral("playNext"), QStringLiteral("#4caf50"));
        connect(play, &QPushButton::clicked, this, &CompletionDialog::playNext);
        buttons->addWidget(play);
    }
    setContent(title, message, buttons);
}

} // namespace corvane
