#pragma once

#include <QPixmap>
#include <QWidget>

namespace corvane {

// One service of the launcher: a white rounded box with the service's icon,
// or its name when the program carries no icon for it. A tap opens it.
class ServiceCard : public QWidget
{
    Q_OBJECT
public:
    ServiceCard(const QString &name, const QString &iconAssetPath, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    bool hasIcon() const { return !m_icon.isNull(); }

    static constexpr int boxWidth = 145;
    static constexpr int boxHeight = 90;
    static constexpr int sideSpace = 12;

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static QPixmap fittedIcon(QImage image);

    QString m_name;
    QPixmap m_icon;
};

} // namespace corvane
