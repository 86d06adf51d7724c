/*
 * Draws one comment or review entry and works out how tall it must be for its text. The
 * constructor cleans the texts once and starts the picture; after that only the focus flag
 * changes. One rectangle function serves both the size hint and the painting, so the height asked
 * for and the text drawn agree. A subclass that reserves room at the top right moves the date
 * under the name and paints that corner itself.
 */
#include "CommunityRow.h"

#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "ui/auth/AccountStyle.h"

#include <QPainter>

namespace corvane {

namespace {

constexpr int margin = 10;
constexpr int pictureSize = 25;
// The text starts 10 past the picture: 10 + 25 + 10 = 45.
constexpr int textLeft = margin + pictureSize + 10;

} // namespace

CommunityRow::CommunityRow(bool focused, const QString &user, const QString &image, const QString &created,
    const QString &body, bool dimBody, QWidget *parent)
    : QWidget(parent)
    , m_focused(focused)
    // Names, dates and texts as the service wrote them: a comment may hold
    // line breaks of its own, the rest is one line.
    , m_user(ServerText::prepared(user))
    , m_created(ServerText::prepared(created))
    , m_body(ServerText::prepared(body, ServerText::Lines::Many))
    , m_dimBody(dimBody)
    , m_picture(new NetworkImageView(this))
{
    m_picture->setGeometry(margin, margin, pictureSize, pictureSize);
    m_picture->setClip(NetworkImageView::Clip::Circle);
    m_picture->setPlaceholder(ImageStandIn::color(QColor(255, 255, 255, 40)));
    m_picture->setErrorView(
        ImageStandIn::icon(QStringLiteral("person"), Qt::white, 18, QColor(255, 255, 255, 40)));
    m_picture->setUrl(QUrl(image));
}

void CommunityRow::setFocused(bool focused)
{
    m_focused = focused;
    // A repaint is enough: the border keeps its place and width and changes only its colour, so
    // the size hint stays the same.
    update();
}

QRect CommunityRow::bodyRect(int width) const
{
    const QFontMetrics metrics(AccountStyle::font(12));
    // A 320 wide row leaves 320 - 45 - 10 = 265 for the text. The floor of 40 keeps the wrap width
    // positive in a row that has not been laid out or is very narrow.
    const int textWidth = std::max(40, width - textLeft - margin);
    if (m_body.isEmpty())
        return QRect(textLeft, topHeight, textWidth, 0);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_body);
    return QRect(textLeft, topHeight, textWidth, bounds.height());
}

QSize CommunityRow::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    const QRect body = bodyRect(w);
    // QRect::bottom() is top + height - 1. A 30 high text gives 69 + 10 + 4 = 83; without text the
    // row is 39 + 0 + 4 = 43 high.
    return { w, body.bottom() + (body.height() > 0 ? margin : 0) + 4 };
}

void CommunityRow::resizeEvent(QResizeEvent *)
{
    // The text wraps anew for the width the list gave.
    updateGeometry();
}

void CommunityRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_focused ? QColor(Qt::white) : QColor(255, 255, 255, 26), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.drawEllipse(QRectF(margin - 1, margin - 1, pictureSize + 2, pictureSize + 2));

    // Right end of the part shared by name and date: 310 in a 320 wide row, or 250 when a subclass
    // reserves 60.
    const int right = width() - margin - topRightWidth();
    // With something on the right of the top line (a rating), the date goes
    // under the name; otherwise it sits at the line's right end.
    const bool dateBelow = topRightWidth() > 0;
    painter.setPen(Qt::white);
    painter.setFont(AccountStyle::font(12, QFont::Bold));
    // The 90 held back is for the date and its clock icon on the same line; with the date below, 4
    // is enough.
    const int nameWidth = std::max(0, right - textLeft - (dateBelow ? 4 : 90));
    const QString name = painter.fontMetrics().elidedText(m_user, Qt::ElideRight, nameWidth);
    painter.drawText(QRect(textLeft, margin - 2, nameWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(AccountStyle::font(10));
    painter.setPen(AccountStyle::dimWhite());
    const int dateWidth = painter.fontMetrics().horizontalAdvance(m_created);
    // Both forms leave 16 to the left of the date, where the clock icon is drawn next.
    const QRect date = dateBelow ? QRect(textLeft + 16, margin + 14, dateWidth, 16)
                                 : QRect(right - dateWidth, margin - 2, dateWidth, 18);
    painter.drawText(date, Qt::AlignRight | Qt::AlignVCenter, m_created);
    IconFont::paint(painter, QRectF(date.left() - 16, date.top() + 2, 14, 14), QStringLiteral("access_time"),
        AccountStyle::dimWhite());
    if (topRightWidth() > 0)
        paintTopRight(painter, QRect(right, margin - 2, topRightWidth(), topHeight - margin));

    painter.setFont(AccountStyle::font(12));
    painter.setPen(m_dimBody ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 220));
    // Must use the same font as bodyRect(), or the lines wrap differently from the height that was
    // measured.
    painter.drawText(bodyRect(width()), Qt::TextWordWrap, m_body);
}

} // namespace corvane
