#pragma once

#include <QWidget>

namespace corvane {

// "Something wrong !" with an error icon, a second line, and optionally a
// rounded try-again button with a refresh icon. The screen keeps the cursor and
// tells the panel whether the button is focused; a tap emits tryAgain().
class TryAgainPanel : public QWidget
{
    Q_OBJECT

public:
    static QString title() { return QStringLiteral("Something wrong !"); }

    // An empty button label shows no button.
    TryAgainPanel(const QString &message, const QString &buttonLabel, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    QString buttonLabel() const { return m_buttonLabel; }
    bool hasButton() const { return !m_buttonLabel.isEmpty(); }
    void setButtonFocused(bool focused);
    bool isButtonFocused() const { return m_focused; }
    QRect buttonRect() const;

    QSize sizeHint() const override;

signals:
    void tryAgain();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int contentHeight() const;
    QFont titleFont() const;
    QFont messageFont() const;
    QFont buttonFont() const;

    QString m_message;
    QString m_buttonLabel;
    bool m_focused = false;
    bool m_pressed = false;
};

} // namespace corvane
