/*
 * Draws a gradient and a "Watch" button over a slide page and opens the slide when the button is
 * tapped. The button is painted, not a widget: Overlay works out its rectangle from its current
 * height on each call, and painting, the tap test and watchRect all share that result.
 * layoutContent keeps the overlay on the box it is given.
 */
#include "skins/varnel/SlideItemWidget.h"

#include "toolkit/IconFont.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane::varnel {

namespace {

QFont watchFont()
{
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

QString watchText()
{
    return QStringLiteral("Watch");
}

} // namespace

class SlideItemWidget::Overlay : public QWidget
{
public:
    explicit Overlay(SlideItemWidget *item)
        : QWidget(item)
        , m_item(item)
    { }

    // In the overlay's coordinates, 16 px from the left and bottom edges. The width adds padding,
    // icon, gap, text and padding: text 45 px wide gives 12 + 20 + 5 + 45 + 12 = 94.
    QRect button() const
    {
        const int textWidth = QFontMetrics(watchFont()).horizontalAdvance(watchText());
        const int w = 12 + 20 + 5 + textWidth + 12;
        const int h = 40;
        return QRect(16, height() - 16 - h, w, h);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        // Without the clip the gradient would fill the square corners of the box.
        painter.setClipPath(clip);
        QLinearGradient shade(0, height(), 0, height() / 2.0);
        shade.setColorAt(0, QColor(0, 0, 0, 153));
        shade.setColorAt(1, Qt::transparent);
        // The height is a subtraction so that an odd size leaves no gap: at 201 the strip starts
        // at 100 and is 101 tall.
        painter.fillRect(QRect(0, height() / 2, width(), height() - height() / 2), shade);

        // Half the 1.5 px pen lies outside the path it draws, so the inset of 0.75 keeps the
        // border inside the button.
        const QRectF box = QRectF(button()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(box, 6, 6);
        const QRect b = button();
        IconFont::paint(painter, QRect(b.left() + 12, b.top() + (b.height() - 20) / 2, 20, 20),
            QStringLiteral("play_arrow"), Qt::white, 20);
        painter.setPen(Qt::white);
        painter.setFont(watchFont());
        painter.drawText(QRect(b.left() + 12 + 20 + 5, b.top(), b.width(), b.height()),
            Qt::AlignLeft | Qt::AlignVCenter, watchText());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && button().contains(event->position().toPoint()))
            m_item->openSlide();
    }

private:
    SlideItemWidget *m_item;
};

SlideItemWidget::SlideItemWidget(const skins::SkinValues &values, const Slide &slide, QWidget *parent)
    : SlidePage(values, slide, parent)
    , m_overlay(new Overlay(this))
{ }

QRect SlideItemWidget::watchRect() const
{
    // The overlay may lie away from this widget's corner, so its offset is added.
    return m_overlay->button().translated(m_overlay->pos());
}

void SlideItemWidget::layoutContent(const QRect &box)
{
    m_overlay->setGeometry(box);
}

} // namespace corvane::varnel
