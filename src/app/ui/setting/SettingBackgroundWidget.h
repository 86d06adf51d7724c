#pragma once

#include "SettingColorWidget.h"

#include <QImage>

namespace corvane {

// The subtitle background row: like the colour row, but its first entry is
// "no background", drawn as a transparency pattern inside the circle.
class SettingBackgroundWidget : public SettingColorWidget
{
    Q_OBJECT

public:
    SettingBackgroundWidget(
        int value, bool selected, QList<QColor> colors, ChangeCallback onChanged, QWidget *parent = nullptr);

protected:
    void paintSwatch(QPainter &painter, const QRectF &circle) override;

private:
    QImage m_transparent;
};

} // namespace corvane
