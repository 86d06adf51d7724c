#pragma once

#include "toolkit/ScreenStyle.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QLayout;
class QPushButton;

namespace corvane {

// The player's dialogs: a dimmed cover over the whole player with a black
// panel in its centre. A tap beside the panel goes nowhere, so nothing beneath
// takes it and the dialog stays until one of its buttons is chosen.
class PlayerDialog : public QWidget
{
    Q_OBJECT
public:
    PlayerDialog(const ScreenStyle::Player &style, QWidget *parent);

protected:
    QWidget *panel() const { return m_panel; }
    // Puts the title, the message and the button row into the panel.
    void setContent(QLabel *title, QLabel *message, QLayout *buttons);
    QPushButton *textButton(
        const QString &text, const QString &objectName, const QColor &colour, const QIcon &icon = {});
    const ScreenStyle::Player &style() const { return m_style; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ScreenStyle::Player m_style;
    QWidget *m_panel;
};

} // namespace corvane
