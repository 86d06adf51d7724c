#pragma once

#include "SettingRow.h"

#include <functional>

namespace corvane {

// A settings row that leads somewhere (or nowhere) on a tap.
class SettingWidget : public SettingRow
{
    Q_OBJECT

public:
    SettingWidget(bool selected, QString title, QString subtitle, char32_t iconGlyph,
        std::function<void()> onTap = {}, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace corvane
