#pragma once

#include "SettingValueWidget.h"

namespace corvane {

// The subtitle size row: steps of 1 between 5 and 45, without wrapping.
class SettingSizeWidget : public SettingValueWidget
{
    Q_OBJECT

public:
    static constexpr int minimum = 5;
    static constexpr int maximum = 45;

    SettingSizeWidget(int value, bool selected, ChangeCallback onChanged, QWidget *parent = nullptr);

    // The figures the row shows.
    QString valueText() const;

protected:
    int leftOf(int value) const override;
    int rightOf(int value) const override;
    void paintValue(QPainter &painter, const QRect &area) override;
};

} // namespace corvane
