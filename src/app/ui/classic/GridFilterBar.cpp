/*
 * Draws the genre box and the six sort buttons and turns taps on them into signals. setState()
 * takes in the screen's cursor and chosen order, starts the group's fade if its target changed,
 * and asks for a repaint. Painting and hit testing both work from genreBoxRect() and
 * sortButtonRect(), so a button is tapped where it is drawn. Column 0 is the genre box, columns 1
 * to 6 are the sort buttons.
 */
#include "ui/classic/GridFilterBar.h"

#include "toolkit/ClockAnimation.h"
#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int side = 45;
constexpr int groupFadeMs = 250;
const char *const icons[] = { "access_time", "visibility", "star_half", "fa:imdb", "label", "fa:calendar" };
} // namespace

GridFilterBar::GridFilterBar(const QStringList &sortLabels, QWidget *parent)
    : QWidget(parent)
    , m_labels(sortLabels)
    , m_groupFade(new ClockAnimation(this))
{
    m_groupFade->setDuration(groupFadeMs);
    // Both ends start dimmed, so a first setState() with the cursor elsewhere finds its target
    // already set and starts no fade.
    m_groupFade->setStartValue(dimmedGroup);
    m_groupFade->setEndValue(dimmedGroup);
    connect(m_groupFade, &ClockAnimation::valueChanged, this, [this](double value) {
        m_groupOpacity = value;
        update();
    });
}

void GridFilterBar::setState(const QString &genreTitle, int selectedOrder, int posY, int posX)
{
    m_genre = ServerText::prepared(genreTitle);
    m_selectedOrder = selectedOrder;
    m_posY = posY;
    m_posX = posX;
    // The group is dimmed unless the cursor is on one of its buttons; it
    // fades from wherever it stands, also when turned back halfway.
    const qreal target = posY == -1 && posX >= 1 ? 1.0 : dimmedGroup;
    // Compared with the fade's end, not with the opacity drawn now: going from button 1 to button
    // 2 keeps the target at 1, so a running fade goes on instead of starting over.
    if (target != m_groupFade->endValue()) {
        m_groupFade->stop();
        m_groupFade->setStartValue(m_groupOpacity);
        m_groupFade->setEndValue(target);
        m_groupFade->start();
    }
    update();
}

QRect GridFilterBar::genreBoxRect() const
{
    // The 50 holds 12 before the text and 30 for the arrow, with 8 to spare. A name 60 wide would
    // give 110 and gets the minimum of 140.
    const int width = QFontMetrics(classicFont(16, 700)).horizontalAdvance(m_genre) + 50;
    return QRect(side, 5, std::max(140, width), height() - 10);
}

QRect GridFilterBar::sortButtonRect(int column) const
{
    const QFontMetrics metrics(classicFont(12, 700));
    // Buttons are packed leftwards from the right margin, so each one's place depends on the
    // labels after it. In a bar 1024 wide, column 6 ends at 979; a label 40 wide makes it 83 wide,
    // so it starts at 896, where column 5 ends. A column outside 1 to 6 gives an empty rectangle.
    int right = width() - side;
    for (int c = 6; c >= 1; --c) {
        const int w = 18 + 5 + metrics.horizontalAdvance(m_labels.value(c - 1)) + 20;
        if (c == column)
            return QRect(right - w, 5, w, height() - 10);
        right -= w;
    }
    return {};
}

bool GridFilterBar::isLit(int column) const
{
    if (column == 0)
        return m_posY == -1 && m_posX == 0;
    // Two sort buttons can be lit at once: with order 2 chosen and the cursor on 4, both are.
    return column == m_selectedOrder || (m_posY == -1 && m_posX == column);
}

void GridFilterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor soft(255, 255, 255, 179);
    const QRect box = genreBoxRect();
    const bool boxLit = isLit(0);
    painter.setPen(QPen(soft, 2));
    painter.setBrush(boxLit ? QColor(Qt::white) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 5, 5);
    const QColor boxInk = boxLit ? QColor(Qt::black) : soft;
    painter.setPen(boxInk);
    painter.setFont(classicFont(16, 700));
    painter.drawText(box.adjusted(12, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, m_genre);
    IconFont::paint(painter, QRectF(box.right() - 28, box.top(), 24, box.height()),
        QStringLiteral("arrow_drop_down"), boxInk, 24);

    // Set only after the genre box is drawn, so the fade touches the sort buttons and their frame
    // alone.
    painter.setOpacity(m_groupOpacity);
    const QRect group = sortButtonRect(1).united(sortButtonRect(6));
    for (int c = 1; c <= 6; ++c) {
        const QRect button = sortButtonRect(c);
        const bool lit = isLit(c);
        if (lit)
            painter.fillRect(button, Qt::white);
        if (c > 1) {
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(button.topLeft(), button.bottomLeft());
        }
        const QColor ink = lit ? QColor(Qt::black) : QColor(Qt::white);
        IconFont::paint(painter, QRectF(button.left() + 10, button.top(), 18, button.height()),
            QString::fromLatin1(icons[c - 1]), ink, 18);
        painter.setPen(ink);
        painter.setFont(classicFont(12, 700));
        painter.drawText(
            button.adjusted(10 + 18 + 5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_labels.value(c - 1));
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(group, 5, 5);
}

int GridFilterBar::columnAt(const QPoint &point) const
{
    if (genreBoxRect().contains(point))
        return 0;
    for (int c = 1; c <= 6; ++c) {
        if (sortButtonRect(c).contains(point))
            return c;
    }
    return -1;
}

void GridFilterBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = columnAt(event->position().toPoint());
    event->accept();
}

void GridFilterBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int column = columnAt(event->position().toPoint());
    // Press and release must hit the same column: pressing 2 and releasing on 3 emits nothing. A
    // release outside the buttons leaves m_pressed as it was, and the next press overwrites it.
    if (column < 0 || column != std::exchange(m_pressed, -1))
        return;
    if (column == 0)
        emit genreBoxTapped();
    else
        emit sortTapped(column);
}

} // namespace corvane::classic
