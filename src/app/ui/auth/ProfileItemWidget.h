#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace corvane {

// One row of the profile panel: an icon, a title over a subtitle, a dark
// background while selected, and an optional tap action.
class ProfileItemWidget : public QWidget
{
    Q_OBJECT

public:
    ProfileItemWidget(bool selected, const QString &title, const QString &subtitle, const QString &icon,
        std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setTexts(const QString &title, const QString &subtitle);
    void setIcon(const QString &icon);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString icon() const { return m_icon; }

    QSize sizeHint() const override { return { 200, 58 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    QString m_title;
    QString m_subtitle;
    QString m_icon;
    std::function<void()> m_onTap;
};

} // namespace corvane
