/*
 * Paints a dark translucent panel with a crossed-out icon above two lines of text. The empty and
 * the error widget differ only in the texts they pass to it, and paintEvent works out each
 * position from the current size, so no layout is involved.
 */
#include "CommunityPanel.h"

#include "toolkit/IconFont.h"
#include "ui/auth/AccountStyle.h"

#include <QPainter>

namespace corvane {

QString communityErrorLine()
{
    return QStringLiteral("Please check your internet connexion and try again  !");
}

CommunityPanel::CommunityPanel(const QString &boldLine, const QString &smallLine, QWidget *parent)
    : QWidget(parent)
    , m_bold(boldLine)
    , m_small(smallLine)
{ }

void CommunityPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 179));
    const int iconSize = 80;
    // The block hangs from this value: at a height of 600 the icon starts at 230, the bold line at
    // 320 and the small text at 348.
    const int top = height() / 2 - 70;
    const QRectF icon((width() - iconSize) / 2.0, top, iconSize, iconSize);
    IconFont::paint(painter, icon, QStringLiteral("comment"), Qt::white);
    // The bubble is crossed out.
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    // Drawn after the icon so that the stroke lies over it, 8 px in from two opposite corners.
    painter.drawLine(icon.topLeft() + QPointF(8, 8), icon.bottomRight() - QPointF(8, 8));
    painter.setPen(Qt::white);
    painter.setFont(AccountStyle::font(16, QFont::Bold));
    painter.drawText(QRect(0, top + iconSize + 10, width(), 24), Qt::AlignCenter, m_bold);
    painter.setFont(AccountStyle::font(11));
    painter.drawText(
        QRect(10, top + iconSize + 38, width() - 20, 40), Qt::AlignHCenter | Qt::TextWordWrap, m_small);
}

CommentEmptyWidget::CommentEmptyWidget(QWidget *parent)
    : CommunityPanel(
        QStringLiteral("Empty list!!"), QStringLiteral("There are no content yet here ..."), parent)
{ }

CommentErrorWidget::CommentErrorWidget(QWidget *parent)
    : CommunityPanel(QStringLiteral("Something wrong !"), communityErrorLine(), parent)
{ }

} // namespace corvane
