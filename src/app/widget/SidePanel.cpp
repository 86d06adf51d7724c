/*
 * Covers the parent with a veil and a right-hand panel, and reports taps through two callbacks.
 * The constructor ties the geometry to the parent and attaches the list to the controller;
 * addLine() then fills the list and routes each line's tap to the select callback. A tap changes
 * nothing here by itself: the new look arrives when the page calls setState(). Painting, the
 * list's place and the veil's hit area all derive from panelRect().
 */
#include "widget/SidePanel.h"

#include "toolkit/IconFont.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ScrollListController.h"
#include "widget/ClassicStyle.h"
#include "widget/PanelLine.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int headerTop = 80;
// 80 + 35 + 10 = 125, which is also where the list begins, so the painted header and the list meet
// without overlap.
constexpr int headerHeight = headerTop + 35 + 10;
} // namespace

SidePanel::SidePanel(const Look &look, bool visible, ScrollListController *controller, Close close,
    Select select, QWidget *parent)
    : QWidget(parent)
    , m_icon(look.icon)
    , m_title(look.title)
    , m_veilOpacity(look.veilOpacity)
    , m_close(std::move(close))
    , m_select(std::move(select))
    , m_list(new ScrollList(Qt::Vertical, this))
{
    if (parent) {
        // A child is not told when its parent is resized, so the panel watches the parent's events
        // and copies its size.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    if (controller)
        controller->attach(m_list);
    setVisible(visible);
    raise();
}

void SidePanel::addLine(PanelLine *line)
{
    m_lines.append(line);
    connect(line, &PanelLine::tapped, this, [this](int index) {
        if (m_select)
            m_select(index);
    });
    m_list->addItem(line);
}

void SidePanel::setState(bool visible, int focusedLine, int selectedEntry)
{
    for (PanelLine *line : std::as_const(m_lines))
        line->setState(line->index() == focusedLine, selectedEntry);
    // Siblings added to the parent since the last showing would otherwise lie over the panel.
    if (visible)
        raise();
    setVisible(visible);
}

QRect SidePanel::panelRect() const
{
    // At a width of 1000 the veil gets 666 and the panel the remaining 334, so rounding leaves no
    // gap at the right edge.
    const int left = width() * 2 / 3;
    return QRect(left, 0, width() - left, height());
}

QRect SidePanel::veilArea() const
{
    return QRect(0, 0, panelRect().left(), height());
}

bool SidePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // False lets the parent go on to handle its own event.
    return false;
}

void SidePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * m_veilOpacity)));
    const QRect panel = panelRect();
    // The strips overlap to form a shadow: the column next to the panel is darkened five times,
    // the one five pixels out just once.
    for (int i = 5; i >= 1; --i)
        painter.fillRect(panel.adjusted(-i, 0, 0, 0), QColor(0, 0, 0, 20));
    painter.fillRect(panel, palette::blueGrey);
    const QRect header(panel.left(), 0, panel.width(), headerHeight);
    painter.fillRect(header, QColor(0, 0, 0, 115));
    painter.fillRect(
        QRect(panel.left(), headerHeight, panel.width(), height() - headerHeight), QColor(0, 0, 0, 179));
    const QColor soft(255, 255, 255, 179);
    const QRect icon(panel.left() + 10, headerTop, 35, 35);
    IconFont::paint(painter, icon, m_icon, soft, 35);
    painter.setPen(soft);
    painter.setFont(classicFont(18, 800));
    painter.drawText(QRect(icon.right() + 11, headerTop, panel.width() - 60, 35),
        Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

void SidePanel::resizeEvent(QResizeEvent *)
{
    const QRect panel = panelRect();
    m_list->setGeometry(panel.left(), headerHeight, panel.width(), height() - headerHeight);
}

void SidePanel::mousePressEvent(QMouseEvent *event)
{
    // Press and release must both fall on the veil, so a drag that starts on the panel does not
    // close it. Accepting the event keeps the tap from the page beneath.
    m_pressedOnVeil = event->button() == Qt::LeftButton && veilArea().contains(event->position().toPoint());
    event->accept();
}

void SidePanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(m_pressedOnVeil, false) && veilArea().contains(event->position().toPoint()) && m_close)
        m_close();
    event->accept();
}

} // namespace corvane::classic
