/*
 * Shows a detail head: a picture filling the widget, a dark gradient over it and a column of texts
 * and buttons on top. The constructor makes all the parts from one Content value, while fonts and
 * positions wait for relayout(), since several of them are fractions of the widget's height.
 * relayout() runs on a resize and when the description is expanded or folded, and it reads the
 * same Content again. Where Content has both a factor and a fixed size, a factor above zero wins.
 */
#include "skins/common/CoverDetail.h"

#include "toolkit/ExpandableText.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::skins {

namespace {

// Black at 90 % in the bottom-left corner fading to 30 % at the centre.
class DiagonalShade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Past its end point a gradient keeps its last colour, so the half towards the top right
        // stays evenly at 30 %. At 1600 by 900 it runs from (0, 900) to (800, 450).
        QLinearGradient g(QPointF(0, height()), QPointF(width() / 2.0, height() / 2.0));
        g.setColorAt(0, QColor(0, 0, 0, 230));
        g.setColorAt(1, QColor(0, 0, 0, 77));
        painter.fillRect(rect(), g);
    }
};

// Labels draw their text with WindowText and buttons with ButtonText; setting both lets one helper
// serve either kind.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void setPixelFont(QWidget *widget, int pixels, QFont::Weight weight)
{
    QFont font = widget->font();
    // Qt refuses a pixel size of 0 or less, which a factor would give while the widget has no
    // height yet.
    font.setPixelSize(qMax(1, pixels));
    font.setWeight(weight);
    widget->setFont(font);
}

QPushButton *idleButton(const QString &icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    // Keeps the button out of the tab order and stops a click from moving the keyboard focus to
    // it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(IconFont::icon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    setTextColor(button, Qt::white);
    return button;
}

// A grey circle 50 across with a white "+"; a tap does nothing.
class PlusCircle : public QWidget
{
public:
    PlusCircle(const QColor &fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        setFixedSize(50, 50);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(rect());
        IconFont::paint(painter, rect(), QStringLiteral("add"), Qt::white, 30);
    }

private:
    QColor m_fill;
};

} // namespace

// Siblings stack in the order they are created, so picture, shade and column must be made in this
// order for the shade to darken the picture and leave the texts bright.
CoverDetail::CoverDetail(const Content &content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_picture(new NetworkImageView(this))
    , m_shade(new DiagonalShade(this))
    , m_column(new QWidget(this))
{
    setObjectName(QStringLiteral("coverDetail"));
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFit(NetworkImageView::Fit::Fill);
    m_picture->setPlaceholder(ImageStandIn::color(content.pictureFill));
    m_picture->setErrorView(ImageStandIn::errorIcon(Qt::white, content.pictureFill));
    m_picture->setUrl(QUrl(content.image));

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = new ServerLabel(content.title, m_column);
    m_title->setObjectName(QStringLiteral("title"));
    setTextColor(m_title, Qt::white);
    m_check = new QLabel(m_column);
    m_check->setPixmap(IconFont::pixmap(QStringLiteral("check_circle"), 20, content.checkMark));
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_check);
    // The stretch takes the spare width, which keeps the check mark right behind the title instead
    // of at the far edge.
    titleRow->addStretch();
    column->addLayout(titleRow);

    m_meta = new ServerLabel(content.meta, m_column, ServerText::Lines::Many);
    m_meta->setObjectName(QStringLiteral("meta"));
    m_meta->setWordWrap(true);
    setTextColor(m_meta, content.secondaryText);
    column->addWidget(m_meta);
    column->addSpacing(content.descriptionTop);

    m_description = new ExpandableText(m_column);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    setTextColor(m_description, Qt::white);
    m_description->setFullText(content.description);
    column->addWidget(m_description);

    m_tags = new ServerLabel(content.tags, m_column);
    m_tags->setObjectName(QStringLiteral("tags"));
    setTextColor(m_tags, Qt::white);
    // A hidden label takes no room in the layout, but the spacing of 12 added below stays even
    // without tags.
    m_tags->setVisible(!content.tags.isEmpty());
    column->addSpacing(12);
    column->addWidget(m_tags);
    for (const QString &line : content.fixedLines) {
        auto *fixed = new QLabel(line, m_column);
        setTextColor(fixed, content.secondaryText);
        // Kept in a list because relayout() sets their font, like that of the other texts.
        m_fixed << fixed;
        column->addWidget(fixed);
    }
    column->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    m_watch = new WatchButton(content.watchLabel, content.watchLook, m_column);
    m_watch->setObjectName(QStringLiteral("watchButton"));
    buttons->addWidget(m_watch);
    // The plus circle shares the watch button's line, while the other form gets a line of its own,
    // 12 below, with two labelled buttons. m_idle points to whichever was built, so the code after
    // this needs no second case.
    if (content.idleRow == IdleRow::PlusCircle) {
        buttons->addSpacing(20);
        m_idle = new PlusCircle(content.plusCircle, m_column);
        buttons->addWidget(m_idle);
        buttons->addStretch();
        column->addLayout(buttons);
    } else {
        buttons->addStretch();
        column->addLayout(buttons);
        column->addSpacing(12);
        m_idle = new QWidget(m_column);
        auto *row = new QHBoxLayout(m_idle);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(idleButton(QStringLiteral("add"), QStringLiteral("My List"), m_idle));
        row->addSpacing(20);
        row->addWidget(idleButton(QStringLiteral("share"), QStringLiteral("Share"), m_idle));
        row->addStretch();
        column->addWidget(m_idle);
    }
    m_idle->setObjectName(QStringLiteral("idleButtons"));
    // Opening or folding the description changes the height it needs, so the column is placed
    // again.
    connect(m_description, &ExpandableText::expandedChanged, this, [this] { relayout(); });
}

void CoverDetail::resizeEvent(QResizeEvent *)
{
    relayout();
}

void CoverDetail::relayout()
{
    const int h = height();
    m_picture->setGeometry(rect());
    m_shade->setGeometry(rect());
    const Content &c = m_content;
    // In a widget 1000 high a factor of 0.05 gives a title of 50 px; a factor of 0 falls back to
    // the fixed titlePx. The description and the space before the title choose in the same way.
    setPixelFont(m_title, c.titleFactor > 0 ? int(h * c.titleFactor) : c.titlePx, QFont::Bold);
    setPixelFont(m_meta, c.metaPx, QFont::Normal);
    setPixelFont(m_description, c.descriptionFactor > 0 ? int(h * c.descriptionFactor) : c.descriptionPx,
        QFont::Normal);
    setPixelFont(m_tags, c.tagsPx, QFont::Normal);
    for (QLabel *fixed : m_fixed)
        setPixelFont(fixed, c.fixedPx, QFont::Normal);
    const int before = c.beforeTitleFactor > 0 ? int(h * c.beforeTitleFactor) : c.beforeTitle;
    // The column keeps 20 free on both sides and reaches down to the bottom edge. At 400 by 800,
    // with a top of 100 and 30 before the title, it is 360 wide and 670 high, starting at (20,
    // 130). The lower bound of 0 covers a widget smaller than these margins.
    m_column->setGeometry(20, c.top + before, qMax(0, width() - 40), qMax(0, h - c.top - before));
}

} // namespace corvane::skins
