/*
 * Draws a poster card's picture with an optional sublabel tab over it. The sublabel is prepared
 * once in the constructor, and paintOverPicture() measures and draws that same text.
 */
#include "widget/MovieWidget.h"

#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "widget/ClassicStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::classic {

MovieWidget::MovieWidget(bool focused, const Poster &poster, QWidget *parent)
    : CardBase(focused, CardHighlight::white(), poster.image, parent)
    , m_poster(poster)
    , m_tab(ServerText::prepared(poster.sublabel.value_or(QString())))
{
    picture()->setFit(NetworkImageView::Fit::Cover);
    setToolTip(ServerText::toolTip(poster.title.value_or(QString())));
}

void MovieWidget::paintOverPicture(QPainter &painter)
{
    if (!hasTab())
        return;
    const QFont font = classicFont(10, 700);
    const QString &text = m_tab;
    // The 8 extra pixels are the 4 on each side that the text rectangle gives up below: a 30-pixel
    // text makes a 38-pixel tab.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 8;
    const QRectF tab(box().left(), box().top() + 10, width, 15);
    QPainterPath path;
    // Square on the card's edge, rounded on the right.
    path.addRoundedRect(tab.adjusted(-7, 0, 0, 0), 7, 7);
    QPainterPath clip;
    clip.addRect(tab);
    // The rounded shape starts 7 pixels too far left, so cutting it to the tab removes both left
    // corner arcs.
    path = path.intersected(clip);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 128));
    // The shadow goes first, so the white tab covers all but its right edge.
    painter.drawPath(path.translated(2, 0));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(tab.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

} // namespace corvane::classic
