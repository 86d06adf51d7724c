#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace corvane {

// The send button of the account and community forms. The account look is
// deep purple with a white border under the cursor, an icon box at its left
// that holds a spinner while busy; the community look is white under the
// cursor and translucent otherwise. A tap emits clicked().
class AccountSendButton : public QWidget
{
    Q_OBJECT

public:
    enum class Look { Account, Community };

    AccountSendButton(const QString &text, const QString &icon, Look look, QWidget *parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setBusy(bool busy, const QString &busyText = {});
    bool isBusy() const { return m_busy; }
    // What the button says now.
    QString shownText() const { return m_busy ? m_busyText : m_text; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    QString m_busyText;
    QString m_icon;
    Look m_look;
    bool m_highlighted = false;
    bool m_busy = false;
    int m_angle = 0;
    QVariantAnimation *m_spin;
};

} // namespace corvane
