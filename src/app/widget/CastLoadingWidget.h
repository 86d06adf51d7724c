#pragma once

#include <QWidget>

namespace corvane::classic {

// The grey stand-in of a cast row while the cast loads: twenty circles over two bars.
class CastLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CastLoadingWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 400, 70 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane::classic
