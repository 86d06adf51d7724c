/*
 * Turns clicks on the two arrows, or direct step calls, into value changes. A step asks the
 * subclass for the neighbouring value, stores it through setValue and then hands it to the
 * callback. The rectangles of the trailing group are worked out from the right edge inwards and
 * serve both painting and hit testing, so a change to one moves the drawn arrow and its clickable
 * area together.
 */
#include "SettingValueWidget.h"

#include "toolkit/IconFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane {

SettingValueWidget::SettingValueWidget(char32_t iconGlyph, QString title, QString subtitle, int value,
    bool selected, ChangeCallback onChanged, QWidget *parent)
    : SettingRow(iconGlyph, std::move(title), std::move(subtitle), Qt::black, selected, parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{ }

void SettingValueWidget::setValue(int value)
{
    // Stored as given, without a range check, so the caller has to keep to the subclass's bounds.
    m_value = value;
    update();
}

void SettingValueWidget::stepLeft()
{
    setValue(leftOf(m_value));
    report();
}

void SettingValueWidget::stepRight()
{
    setValue(rightOf(m_value));
    report();
}

void SettingValueWidget::report()
{
    // The call goes through a local copy, which stays alive even if the callback destroys this
    // row.
    if (auto onChanged = m_onChanged)
        onChanged(m_value);
}

QRect SettingValueWidget::rightArrowRect() const
{
    // In a row 400 wide and 64 high this starts at x 354 and y 7; the value then starts at 310 and
    // the left arrow at 280.
    return QRect(width() - sidePadding - arrowSize, (height() - groupHeight) / 2, arrowSize, groupHeight);
}

QRect SettingValueWidget::valueRect() const
{
    const QRect right = rightArrowRect();
    return QRect(right.left() - valueWidth, right.top(), valueWidth, groupHeight);
}

QRect SettingValueWidget::leftArrowRect() const
{
    const QRect value = valueRect();
    return QRect(value.left() - arrowSize, value.top(), arrowSize, groupHeight);
}

int SettingValueWidget::trailingWidth() const
{
    // 30 + 44 + 30 for the group plus 8 of space before the texts, 112 in all.
    return 2 * arrowSize + valueWidth + 8;
}

void SettingValueWidget::paintTrailing(QPainter &painter)
{
    IconFont::paint(painter, leftArrowRect(), QStringLiteral("keyboard_arrow_left"), Qt::white, arrowSize);
    IconFont::paint(painter, rightArrowRect(), QStringLiteral("keyboard_arrow_right"), Qt::white, arrowSize);
    paintValue(painter, valueRect());
}

void SettingValueWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SettingValueWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (leftArrowRect().contains(at))
        stepLeft();
    else if (rightArrowRect().contains(at))
        stepRight();
}

} // namespace corvane
