#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace corvane::classic {

// A button of the detail screens' action rows: a white outline, an icon box
// and a label; focused, it is filled white with black icon and label,
// otherwise white at 30 % with white ones. A collapsed button shows only its
// icon until focused, widening over 200 ms.
class DetailButton : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        int iconBox = 28; // the square holding the icon
        qreal iconSize = 11;
        qreal radius = 3;
        int collapsedWidth = 0; // 0: always shows its label
        int expandedWidth = 0;
    };

    DetailButton(const QString &icon, const QString &label, const Look &look, QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setIcon(const QString &icon);
    // A small progress ring in place of the icon.
    void setBusy(bool busy);

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int naturalWidth() const;

    QString m_icon;
    QString m_label;
    Look m_look;
    bool m_focused = false;
    bool m_busy = false;
    bool m_pressed = false;
    qreal m_width;
    QVariantAnimation m_widen;
};

} // namespace corvane::classic
