#pragma once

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
    explicit PlayerDialog(QWidget *parent);

protected:
    QWidget *panel() const { return m_panel; }
    // Puts the title, the message and the button row into the panel.
    void setContent(QLabel *title, QLabel *message, QLayout *buttons);
    QPushButton *textButton(
        const QString &text, const QString &objectName, const QString &colour, const QIcon &icon = {});

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel;
};

} // namespace corvane
