/*
 * Shows one channel in two arrangements, a full cover for wide windows and a column for narrow
 * ones. Both are built in the constructor and put in the same scroll list; resizeEvent() sets
 * which is visible and derives sizes from the page's width and height. The select and enter keys,
 * the cover's watch button and the narrow watch bar all lead to playChannel(). The buttons take no
 * focus, because the page itself has to receive the keys.
 */
#include "skins/olvani/TVDetailScreen.h"

#include "core/RemoteKeys.h"
#include "skins/common/CoverDetail.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SkinPalette.h"
#include "skins/common/WideLayout.h"
#include "skins/olvani/OlvaniValues.h"
#include "toolkit/Clock.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace corvane::olvani {

namespace {

// Fills only the wide cover; buildNarrow() reads the channel directly. The categories stand where
// a movie shows its genres.
skins::CoverDetail::Content contentFor(const Channel &channel)
{
    skins::CoverDetail::Content c;
    c.image = channel.image.value_or(QString());
    c.title = channel.title.value_or(QString());
    c.meta = TVDetailScreen::metaLine(channel);
    c.description = channel.description;
    c.tags = channel.getCategoriesList();
    c.watchLabel = QStringLiteral("Watch Live");
    c.watchLook.borderWidth = 0;
    c.top = 220;
    c.beforeTitleFactor = 0.03;
    c.titleFactor = 0.06;
    c.metaPx = 14;
    c.descriptionFactor = 0.032;
    c.tagsPx = 14;
    return c;
}

// Server text comes in through a ServerLabel of the given kind; literals need none.
QLabel *text(const QString &value, const QColor &color, QWidget *parent,
    std::optional<ServerText::Lines> serverText = std::nullopt)
{
    QLabel *label = serverText ? new ServerLabel(value, parent, *serverText) : new QLabel(value, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void scaleFont(QWidget *widget, int pixels, QFont::Weight weight)
{
    QFont font = widget->font();
    // Sizes come from fractions of the window height cut to whole pixels, so a very low window can
    // give 0, and Qt requires a pixel size above 0.
    font.setPixelSize(qMax(1, pixels));
    font.setWeight(weight);
    widget->setFont(font);
}

// The one "More Like This" tab over an empty view; nothing to choose.
class MoreLikeThis : public QWidget
{
public:
    MoreLikeThis(const QColor &indicator, QWidget *parent)
        : QWidget(parent)
        , m_indicator(indicator)
    {
        setObjectName(QStringLiteral("moreLikeThis"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The tab is 46 high, and the indicator fills its last two rows, 44 and 45. resizeEvent()
        // adds the same 46 to the height of the empty view, so the two have to agree.
        const QRect tab(0, 0, 160, 46);
        painter.drawText(tab, Qt::AlignCenter, QStringLiteral("More Like This"));
        painter.fillRect(QRect(0, 44, tab.width(), 2), m_indicator);
    }

private:
    QColor m_indicator;
};

// The narrow arrangement's white "Watch" bar.
class WatchBar : public QWidget
{
public:
    // Called on a left-button release; while it is empty a tap does nothing.
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(rect(), 10, 10);
        QFont font = painter.font();
        // Text, icon and gap scale with the window, not with the bar. A window 500 wide and 800
        // high gives text of 20, an icon of 24 and a gap of 5.
        font.setPixelSize(qMax(1, int(window()->height() * 0.025)));
        font.setBold(true);
        const int textWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("Watch"));
        const int icon = font.pixelSize() + 4;
        const int gap = int(window()->width() * 0.01);
        // Icon, gap and word are centred as one group: in a bar 500 wide, with a word 60 wide and
        // the sizes above, it starts at (500 - 24 - 5 - 60) / 2 = 205.
        const int left = (width() - icon - gap - textWidth) / 2;
        IconFont::paint(painter, QRect(left, (height() - icon) / 2, icon, icon), QStringLiteral("play_arrow"),
            Qt::black, icon);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The text is clipped to its rectangle; the 2 extra pixels leave room for glyphs that
        // reach past the measured advance.
        painter.drawText(
            QRect(left + icon + gap, 0, textWidth + 2, height()), Qt::AlignVCenter, QStringLiteral("Watch"));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onTap)
            onTap();
    }
};

} // namespace

// Unlike the movie's line, this one keeps its separators when a part is empty. Without a duration,
// description "News" and rating 7.5 give "   •  News •  7.5".
QString TVDetailScreen::metaLine(const Channel &channel)
{
    return QStringLiteral(" ") + channel.duration.value_or(QString()) + QStringLiteral("  •  ")
        + channel.description + QStringLiteral(" •  ") + NumberFormat::rating(channel.rating);
}

TVDetailScreen::TVDetailScreen(const Channel &channel, QWidget *parent)
    : TVDetailScreen(values(), channel, parent)
{ }

// buildNarrow() runs inside the initialiser list and reads m_channel, so that member has to be
// declared before m_narrow. The values are held by reference when m_values is one, as in the movie
// page, and by the same rule the object passed in should stay alive as long as the page.
TVDetailScreen::TVDetailScreen(const skins::SkinValues &values, const Channel &channel, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_channel(channel)
    , m_page(new ScrollList(Qt::Vertical, this))
    , m_wide(new skins::CoverDetail(contentFor(channel)))
    , m_wideTabs(new MoreLikeThis(skins::palette::blue, nullptr))
    , m_narrow(buildNarrow())
{
    setObjectName(QStringLiteral("olvaniTVDetail"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // The page needs a focus policy of its own to be a focus target for clicks and tabbing as well
    // as for setFocus().
    setFocusPolicy(Qt::StrongFocus);
    m_page->addItem(m_wide);
    m_page->addItem(m_wideTabs);
    m_page->addItem(m_narrow);
    connect(m_wide->watchButton(), &QAbstractButton::clicked, this, &TVDetailScreen::playChannel);
    // The page itself reads the play keys; its buttons take no focus.
    m_wide->watchButton()->setFocusPolicy(Qt::NoFocus);
}

// Other keys go to the base class, which ignores those it has no use for, so they can reach the
// parent.
void TVDetailScreen::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::Select || key == RemoteKeys::Enter) {
        event->accept();
        playChannel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TVDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        // Set before the delayed call, so a second show that comes before it runs does not
        // schedule another.
        m_focusedOnce = true;
        // After the first frame, so that the keys reach the page at once.
        Clock::singleShot(0, this, [this] { setFocus(); });
    }
}

// resizeEvent() depends on what is built here: it finds the picture, the watch bar and the tab by
// object name, and sizes the labels by the order of their creation. Renaming a child or adding a
// label earlier means changing it there too.
QWidget *TVDetailScreen::buildNarrow()
{
    auto *narrow = new QWidget;
    narrow->setObjectName(QStringLiteral("narrowDetail"));
    auto *column = new QVBoxLayout(narrow);
    column->setContentsMargins(0, 0, 0, 0);
    auto *picture = new NetworkImageView(narrow);
    picture->setObjectName(QStringLiteral("narrowPicture"));
    picture->setFit(NetworkImageView::Fit::Fill);
    picture->setUrl(QUrl(m_channel.image.value_or(QString())));
    column->addWidget(picture);
    auto *title = text(m_channel.title.value_or(QString()), Qt::white, narrow, ServerText::Lines::Wrapped);
    title->setObjectName(QStringLiteral("narrowTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *line = text(m_channel.description + QStringLiteral(" • ") + NumberFormat::rating(m_channel.rating),
        Qt::white, narrow, ServerText::Lines::Wrapped);
    column->addWidget(line);
    auto *watch = new WatchBar(narrow);
    watch->setObjectName(QStringLiteral("watchBar"));
    watch->setCursor(Qt::PointingHandCursor);
    // The bar is a plain widget without a clicked signal, so the tap arrives through this
    // callback.
    watch->onTap = [this] { playChannel(); };
    column->addWidget(watch);
    auto *description
        = text(m_channel.description, QColor(255, 255, 255, 179), narrow, ServerText::Lines::Many);
    column->addWidget(description);
    column->addWidget(text(QStringLiteral("Starring:"), Qt::white, narrow));
    auto *buttons = new QHBoxLayout;
    const QList<std::pair<QString, QString>> idle
        = { { QStringLiteral("Download"), QStringLiteral("download") },
              { QStringLiteral("My List"), QStringLiteral("add") },
              { QStringLiteral("Rate"), QStringLiteral("thumb_up") },
              { QStringLiteral("Share"), QStringLiteral("share") } };
    // These buttons have no click handler. They refuse focus so that a click on one does not take
    // the play keys from the page.
    for (const auto &[label, icon] : idle) {
        auto *button = new QPushButton(IconFont::icon(icon, Qt::white), label, narrow);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
        // One stretch before each button and one after the last spread the spare width around all
        // four.
        buttons->addStretch();
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    column->addWidget(new MoreLikeThis(skins::palette::red, narrow));
    return narrow;
}

// Goes by the page's own width, so the choice follows each resize.
bool TVDetailScreen::isDesktop() const
{
    return skins::isWide(width());
}

// Passes default options, where the movie page also hands over its poster, and follows the channel
// rule of the values, not the movie one.
void TVDetailScreen::playChannel()
{
    skins::PlayRule::play(
        this, m_channel.sources, m_channel.title.value_or(QString()), {}, m_values.channelPlay);
}

void TVDetailScreen::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    const bool wide = isDesktop();
    m_wide->setVisible(wide);
    m_wideTabs->setVisible(wide);
    m_narrow->setVisible(!wide);
    // Height 0 keeps the cover and its tab from taking room in the list when the page is narrow.
    // On a wide page 1000 high the cover gets 1000 and the tab 46 + 600 = 646, so the list
    // scrolls.
    m_wide->setFixedSize(w, wide ? h : 0);
    m_wideTabs->setFixedSize(w, wide ? 46 + int(h * 0.6) : 0);
    if (!wide) {
        const int indent = int(w * 0.05);
        auto *layout = static_cast<QVBoxLayout *>(m_narrow->layout());
        layout->setContentsMargins(0, 0, 0, 0);
        // The result is used without a null check, so the name must match the one set in
        // buildNarrow().
        m_narrow->findChild<NetworkImageView *>(QStringLiteral("narrowPicture"))
            ->setFixedHeight(int(h * 0.35));
        // Direct children only, so a label inside a nested widget cannot shift the indices used
        // below.
        const QList<QLabel *> labels = m_narrow->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < labels.size(); ++i) {
            QLabel *label = labels[i];
            label->setContentsMargins(indent, 0, indent, 0);
            // Index 0 is the title, 1 the line with the rating, and the rest are the description
            // and "Starring:". At height 1000 they get 30, 18 and 20 pixels.
            const int size = i == 0 ? int(h * 0.03) : i == 1 ? int(h * 0.018) : int(h * 0.02);
            scaleFont(label, size, i < 2 ? QFont::Bold : QFont::Medium);
        }
        m_narrow->findChild<QWidget *>(QStringLiteral("watchBar"))->setFixedHeight(int(h * 0.06));
        m_narrow->findChild<QWidget *>(QStringLiteral("moreLikeThis"))->setFixedHeight(46 + int(h * 0.4));
        m_narrow->setFixedWidth(w);
        m_narrow->adjustSize();
    } else {
        m_narrow->setFixedSize(w, 0);
    }
    m_page->setGeometry(rect());
}

} // namespace corvane::olvani
