#pragma once

#include <QWidget>

namespace corvane::classic {

// The grey stand-in of a poster row while it loads: a title bar over eight blocks.
class RelatedLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RelatedLoadingWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 400, 187 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane::classic
