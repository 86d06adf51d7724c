#pragma once

#include "SettingRow.h"

#include <functional>

namespace corvane {

// A settings row that holds a whole-number value and ends with a left arrow,
// the value and a right arrow. An arrow (tapped, or pressed for it by the
// screen) steps the value and reports it, also when a bound kept it as it was.
class SettingValueWidget : public SettingRow
{
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(int value)>;

    SettingValueWidget(char32_t iconGlyph, QString title, QString subtitle, int value, bool selected,
        ChangeCallback onChanged, QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Shows a value that the screen set (no report back).
    virtual void setValue(int value);
    void stepLeft();
    void stepRight();

    QRect leftArrowRect() const;
    QRect rightArrowRect() const;
    QRect valueRect() const;

protected:
    // The value the arrows lead to from `value`.
    virtual int leftOf(int value) const = 0;
    virtual int rightOf(int value) const = 0;
    virtual void paintValue(QPainter &painter, const QRect &area) = 0;

    void paintTrailing(QPainter &painter) override;
    int trailingWidth() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    static constexpr int arrowSize = 30;
    static constexpr int groupHeight = 50;
    static constexpr int valueWidth = 44;

private:
    void report();

    int m_value;
    ChangeCallback m_onChanged;
};

} // namespace corvane
