/*
 * Paints one row from stored texts, an icon name and a selected flag, each setter storing its
 * value and asking for a repaint. Titles and subtitles go through ServerText::prepared on both
 * ways in, the constructor and setTexts(). The tap action is fixed at construction, and a row
 * without one ignores clicks.
 */
#include "ProfileItemWidget.h"

#include "AccountStyle.h"
#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane {

ProfileItemWidget::ProfileItemWidget(bool selected, const QString &title, const QString &subtitle,
    const QString &icon, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_title(ServerText::prepared(title))
    , m_subtitle(ServerText::prepared(subtitle))
    , m_icon(icon)
    , m_onTap(std::move(onTap))
{
    // The hand cursor appears only on rows that react to a tap.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void ProfileItemWidget::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ProfileItemWidget::setTexts(const QString &title, const QString &subtitle)
{
    // The profile's rows show the account's name, identifier and type.
    m_title = ServerText::prepared(title);
    m_subtitle = ServerText::prepared(subtitle);
    update();
}

void ProfileItemWidget::setIcon(const QString &icon)
{
    m_icon = icon;
    update();
}

void ProfileItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The action is tested first, since calling an empty std::function throws. The release must
    // also fall inside the row.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void ProfileItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    const int iconSize = 27;
    IconFont::paint(painter, QRectF(16, (height() - iconSize) / 2.0, iconSize, iconSize), m_icon, Qt::white);
    // Text starts at 16 + 27 + 16 = 59. At the hinted height of 58 the title's box runs from 8 to
    // 31 and the subtitle's from 31 to 52, so the two lines meet without overlapping.
    const int left = 16 + iconSize + 16;
    painter.setPen(Qt::white);
    painter.setFont(AccountStyle::font(13, QFont::Bold));
    painter.drawText(
        QRect(left, 8, width() - left - 8, height() / 2 - 6), Qt::AlignLeft | Qt::AlignBottom, m_title);
    painter.setPen(AccountStyle::dimWhite());
    painter.setFont(AccountStyle::font(11));
    painter.drawText(QRect(left, height() / 2 + 2, width() - left - 8, height() / 2 - 8),
        Qt::AlignLeft | Qt::AlignTop, m_subtitle);
}

} // namespace corvane
