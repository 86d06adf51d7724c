/*
 * Calls an optional callback when the left button is released inside the row; the press is
 * accepted so that the release is delivered here and not to the parent.
 */
#include "SettingWidget.h"

#include <QMouseEvent>

namespace corvane {

SettingWidget::SettingWidget(bool selected, QString title, QString subtitle, char32_t iconGlyph,
    std::function<void()> onTap, QWidget *parent)
    : SettingRow(iconGlyph, std::move(title), std::move(subtitle), QColor(0, 0, 0, 128), selected, parent)
    , m_onTap(std::move(onTap))
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void SettingWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SettingWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Moving off the row before letting go cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (auto onTap = m_onTap)
        onTap();
}

} // namespace corvane
