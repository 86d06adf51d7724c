#pragma once

#include <QWidget>

namespace corvane::classic {

// The grey stand-in of the related-channels row while it loads: a title bar over six blocks.
class RelatedChannelLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RelatedChannelLoadingWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 400, 112 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane::classic
