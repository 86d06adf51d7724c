#include "ui/movie/CastStrip.h"

#include "toolkit/ScrollList.h"
#include "widget/CastLoadingWidget.h"
#include "widget/CastWidget.h"
#include "widget/ClassicStyle.h"

#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int labelHeight = 30;
// The strip starts at 30 + 10 = 40 and ends at 110; sizeHint() repeats these numbers and adds 10
// below, so change them together.
constexpr int stripTop = labelHeight + 10;
constexpr int stripHeight = 70;
} // namespace

CastStrip::CastStrip(const QString &label, int rowIndex, ScrollListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_rowIndex(rowIndex)
    , m_controller(controller)
    , m_placeholder(new CastLoadingWidget(this))
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    m_dimmed = palette::dimText;
    setMinimumHeight(sizeHint().height());
    m_list->hide();
    if (controller)
        controller->attach(m_list);
}

void CastStrip::setLoading(bool loading)
{
    m_loading = loading;
    m_placeholder->setVisible(loading);
    m_list->setVisible(!loading);
}

void CastStrip::setCast(const QList<Actor> &cast, int posY, int posX)
{
    m_list->clear();
    m_members.clear();
    for (int i = 0; i < cast.size(); ++i) {
        // The constructor takes the column before the row, the reverse of setCursor().
        auto *member = new CastWidget(i, posX, posY, m_rowIndex, cast[i]);
        connect(member, &CastWidget::tapped, this, &CastStrip::memberTapped);
        m_members.append(member);
        m_list->addItem(member);
    }
    m_posY = posY;
    update();
}

void CastStrip::setCursor(int posY, int posX)
{
    for (CastWidget *member : std::as_const(m_members))
        member->setCursor(posY, posX);
    // The label depends on the row alone, so a move along the strip does not repaint it.
    if (posY != m_posY) {
        m_posY = posY;
        update();
    }
}

void CastStrip::setDimmedLabelColor(const QColor &color)
{
    m_dimmed = color;
    update();
}

void CastStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_posY == m_rowIndex ? QColor(Qt::white) : m_dimmed);
    painter.setFont(classicFont(13, 900));
    painter.drawText(QRect(50, 0, width() - 50, labelHeight), Qt::AlignLeft | Qt::AlignBottom, m_label);
}

void CastStrip::resizeEvent(QResizeEvent *)
{
    m_placeholder->setGeometry(0, stripTop, width(), stripHeight);
    m_list->setGeometry(0, stripTop, width(), stripHeight);
}

} // namespace corvane::classic
