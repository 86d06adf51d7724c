#pragma once

#include <QWidget>

namespace corvane::classic {

// The grey stand-in of the season and episode rows while the seasons load.
class SeasonLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SeasonLoadingWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 400, 205 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane::classic
