/*
 * Draws the shade, texts and buttons of one carousel page. The constructor creates the children
 * and fills in their texts, which stay fixed afterwards; layoutContent() then sets fonts, paddings
 * and positions for the box it is given. It works from the bottom edge upwards, so the height of
 * each lower part decides where the next one goes. A click on the watch button goes to
 * openSlide().
 */
#include "skins/olvani/SlideItemWidget.h"

#include "skins/common/SkinPalette.h"
#include "skins/common/WatchButton.h"
#include "skins/common/WideLayout.h"
#include "toolkit/IconFont.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ServerText.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane::olvani {

namespace {

void setLook(QLabel *label, int pixels, QFont::Weight weight, const QColor &color)
{
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The constructor starts with the wide look; layoutContent() replaces it once the window's width
// is known.
skins::WatchButton::Look watchLook(bool wide)
{
    skins::WatchButton::Look look;
    look.foreground = Qt::white;
    look.bold = false;
    look.paddingX = wide ? 80 : 60;
    look.paddingY = wide ? 12 : 8;
    return look;
}

// A grey rounded box with a white "+"; a tap does nothing.
class PlusBox : public QWidget
{
public:
    explicit PlusBox(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(48, 48);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(skins::palette::grey800);
        painter.drawRoundedRect(rect(), 12, 12);
        IconFont::paint(painter, rect(), QStringLiteral("add"), Qt::white, 24);
    }
    // The empty body leaves the event accepted, so the release stops here. QWidget's own handler
    // would ignore it and let it travel up to the slide.
    void mouseReleaseEvent(QMouseEvent *) override { }
};

} // namespace

// Black at 80 % at the bottom to 20 % at the middle; the upper half stays at 20 %.
class SlideItemWidget::Shade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        // The gradient starts at the bottom and ends halfway up; above its end the last colour
        // continues. At height 400 the alpha is 204 at y 400, about 128 at y 300, and 51 from y
        // 200 up.
        QLinearGradient g(0, height(), 0, height() / 2.0);
        g.setColorAt(0, QColor(0, 0, 0, 204));
        g.setColorAt(1, QColor(0, 0, 0, 51));
        painter.fillRect(rect(), g);
    }
};

SlideItemWidget::SlideItemWidget(const skins::SkinValues &values, const Slide &slide, QWidget *parent)
    : SlidePage(values, slide, parent)
    , m_shade(new Shade(this))
    , m_title(new ServerLabel(slide.title.value_or(QString()), this))
    , m_meta(new ServerLabel(metaLine(slide), this))
    , m_genres(new ServerLabel(slide.poster ? slide.poster->getGenresList() : QString(), this))
    , m_watch(new skins::WatchButton(QStringLiteral("Watch Now"), watchLook(true), this))
    , m_plus(new PlusBox(this))
{
    m_title->setObjectName(QStringLiteral("slideTitle"));
    m_meta->setObjectName(QStringLiteral("slideMeta"));
    m_genres->setObjectName(QStringLiteral("slideGenres"));
    m_watch->setObjectName(QStringLiteral("watchNow"));
    m_watch->setFocusPolicy(Qt::NoFocus);
    connect(m_watch, &QAbstractButton::clicked, this, &SlideItemWidget::openSlide);
}

// Joining puts separators only between parts that exist. Year 2021, rating 8.0 and duration "2h"
// give "2021 •  8.0 •  2h "; without the year the line starts at the rating. A missing rating is
// formatted as 0.0.
QString SlideItemWidget::metaLine(const Slide &slide)
{
    if (!slide.poster)
        return {};
    const Poster &p = *slide.poster;
    const QString separator = QStringLiteral(" •  ");
    QStringList parts;
    if (p.year)
        parts << QString::number(*p.year);
    parts << NumberFormat::rating(p.rating.value_or(0.0));
    if (p.duration && !p.duration->isEmpty())
        parts << *p.duration;
    return parts.join(separator) + QStringLiteral(" ");
}

// Fonts and the button look are set first, because the size hints read further down depend on
// them.
void SlideItemWidget::layoutContent(const QRect &box)
{
    m_shade->setGeometry(box);
    m_wide = skins::isWide(this);
    setLook(m_title, m_wide ? 26 : 20, QFont::ExtraBold, Qt::white);
    setLook(m_meta, m_wide ? 14 : 16, QFont::Normal, skins::palette::grey200);
    setLook(m_genres, 14, QFont::Bold, Qt::white);
    m_watch->setLook(watchLook(m_wide));
    m_genres->setVisible(m_wide && !m_genres->text().isEmpty());

    const int inner = box.width() - 32;
    const QSize watch = m_watch->sizeHint();
    const int buttonsWidth = watch.width() + 16 + m_plus->width();
    const int buttonsHeight = qMax(watch.height(), m_plus->height());
    // From here y is the top edge of what has been laid out so far. In a box at 0 with height 400
    // and buttons 48 high it starts at 399 - 16 - 48 = 335.
    int y = box.bottom() - 16 - buttonsHeight;
    // Wide pages align the buttons with the texts at the left. Narrow ones centre the pair: in a
    // 400 wide box a 180 wide watch button gives 180 + 16 + 48 = 244, so it starts 78 from the
    // box's left edge.
    const int buttonsLeft = m_wide ? box.left() + 16 : box.left() + (box.width() - buttonsWidth) / 2;
    m_watch->setGeometry(
        buttonsLeft, y + (buttonsHeight - watch.height()) / 2, watch.width(), watch.height());
    m_plus->move(buttonsLeft + watch.width() + 16, y + (buttonsHeight - m_plus->height()) / 2);
    y -= m_wide ? 15 : 2;
    const Qt::Alignment align = (m_wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    // Puts a label directly above the laid-out part, then moves y past it and its gap. With y at
    // 320, a label 18 high and a gap of 8, the label's top is 302 and y becomes 294. The calls
    // therefore run from the lowest line to the highest.
    auto place = [&](QLabel *label, int gapAbove) {
        const int h = label->sizeHint().height();
        y -= h;
        label->setAlignment(align);
        label->setGeometry(box.left() + 16, y, inner, h);
        y -= gapAbove;
    };
    if (m_genres->isVisible())
        place(m_genres, 4 + 4);
    m_meta->setVisible(!m_meta->text().isEmpty());
    if (m_meta->isVisible())
        place(m_meta, m_wide ? 4 : 2);
    // The label elides the title at the width it is given.
    place(m_title, 0);
}

} // namespace corvane::olvani
