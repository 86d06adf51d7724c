#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace corvane {

// A circular progress spinner; it turns only while visible.
class LoadingSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingSpinner(const QColor &color = Qt::white, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace corvane
