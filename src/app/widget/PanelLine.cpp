/*
 * Lays out, draws and handles taps on one selectable line. The constructor fixes the text and the
 * flag; later setState() changes the focus and the selected entry, and the next paint reads both.
 * The rectangles are worked out from the current size at each use, so drawing, flag placement and
 * hit testing agree. A left press arms the line and its release emits the line's index.
 */
#include "widget/PanelLine.h"

#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int insetX = 7;
constexpr int insetY = 5;
constexpr int textInset = 10;
constexpr int flagSize = 30;
constexpr int radioSize = 24;
} // namespace

PanelLine::PanelLine(bool focused, int selected, int index, const QString &title,
    const std::optional<QString> &flagImage, bool hasFlag, QWidget *parent)
    : QWidget(parent)
    , m_focused(focused)
    , m_selected(selected)
    , m_index(index)
    // A genre, category or country name from the catalogue.
    , m_title(ServerText::prepared(title))
{
    // An empty address still makes the view, so a line without a picture keeps its flag column and
    // its title lines up with the others.
    if (hasFlag) {
        m_flag = new NetworkImageView(this);
        m_flag->setFit(NetworkImageView::Fit::Contain);
        m_flag->setErrorView(ImageStandIn::errorIcon());
        // The picture lets the mouse through, so a tap on it counts as a tap on the line.
        m_flag->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_flag->setUrl(flagImage && !flagImage->isEmpty() ? QUrl(*flagImage) : QUrl());
    }
}

void PanelLine::setState(bool focused, int selected)
{
    // An unchanged line is not repainted, which keeps it cheap to push the state to every line of
    // a panel.
    if (focused == m_focused && selected == m_selected)
        return;
    m_focused = focused;
    m_selected = selected;
    update();
}

QRect PanelLine::lineRect() const
{
    return rect().adjusted(insetX, insetY, -insetX, -insetY);
}

QRect PanelLine::radioRect() const
{
    const QRect line = lineRect();
    // At 300 x 50 the line spans x 7 to 292 and y 5 to 44, so the mark's corner is at 292 - 10 -
    // 24 = 258 and 24 - 12 = 12.
    return QRect(
        line.right() - textInset - radioSize, line.center().y() - radioSize / 2, radioSize, radioSize);
}

void PanelLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect line = lineRect();
    if (m_focused)
        painter.fillRect(line, QColor(0, 0, 0, 230));
    int textLeft = line.left() + textInset;
    if (m_flag)
        textLeft += flagSize + 10;
    painter.setPen(Qt::white);
    painter.setFont(classicFont(14, 700));
    painter.drawText(QRect(textLeft, line.top(), radioRect().left() - textLeft - 5, line.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(m_title, Qt::ElideRight, radioRect().left() - textLeft - 5));
    IconFont::paint(painter, radioRect(), isSelected() ? "radio_button_checked" : "radio_button_unchecked",
        isSelected() ? QColor(Qt::white) : palette::dimText);
}

void PanelLine::resizeEvent(QResizeEvent *)
{
    if (m_flag) {
        const QRect line = lineRect();
        m_flag->setGeometry(line.left() + textInset, line.center().y() - flagSize / 2, flagSize, flagSize);
    }
}

void PanelLine::mousePressEvent(QMouseEvent *event)
{
    // A press of another button disarms the line, so its release emits nothing.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PanelLine::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The mark's own handler does nothing: a choice is a tap on the line.
    if (std::exchange(m_pressed, false) && rect().contains(at) && !radioRect().contains(at))
        emit tapped(m_index);
    event->accept();
}

} // namespace corvane::classic
