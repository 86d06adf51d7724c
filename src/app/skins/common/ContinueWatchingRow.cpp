/*
 * Builds a titled, horizontally scrolling row of cards from a list of entries and reports taps by
 * index. setEntries() throws the old cards away and makes new ones, giving each the row's current
 * width mode and focus, which the row keeps itself so that they outlive a rebuild. A card stacks a
 * cover image and an overlay of the same size; the overlay reads the card's state when it paints,
 * so a change of state needs just a repaint. preferredHeight() tells the owner how much height to
 * give, and relayout() divides that height.
 */
#include "skins/common/ContinueWatchingRow.h"

#include "toolkit/Curves.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace corvane::skins {

namespace {

constexpr int wideCardWidth = 300;
constexpr int narrowCardWidth = 240;
constexpr int wideListHeight = 155;
constexpr int narrowListHeight = 180;
constexpr int cardGap = 16;
constexpr qreal cardRadius = 8;
constexpr int textInset = 12;
constexpr int progressHeight = 4;

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// At most two lines, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    // The layout is used to find where the first line breaks. A second valid line shows that text
    // is left over, and all of that rest is then elided into one line, so a text of five lines
    // still ends in "…" on the second.
    QTextLayout layout(text, font);
    layout.beginLayout();
    int consumed = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == 1) {
            lines << QFontMetrics(font).elidedText(text.mid(consumed), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

// The catalogue's names, each kept to itself on the card's one line.
QString episodeLine(const ContinueWatchingEntry &entry)
{
    // "Season 1" and "Pilot" give "Season 1 • Pilot"; a missing season or title counts as an empty
    // name, and the bullet stays.
    if (!entry.episode)
        return {};
    const QString season = entry.season ? entry.season->title.value_or(QString()) : QString();
    return ServerText::prepared(season) + QStringLiteral(" • ")
        + ServerText::prepared(entry.episode->title.value_or(QString()));
}

} // namespace

// Text, shade, progress and the focus border, drawn over the cover.
class ContinueWatchingCard::Overlay : public QWidget
{
public:
    explicit Overlay(ContinueWatchingCard *card)
        : QWidget(card)
        , m_card(card)
    {
        // The overlay covers the whole card, so it lets the mouse through for the card's own
        // mouseReleaseEvent() to get the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Style &style = m_card->m_style;
        const bool wide = m_card->m_wide;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip rounds the shade's lower corners to the cover's radius; without it the dark
        // block would stick out as a square.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
        painter.setClipPath(clip);

        const QFont titleFont = pixelFont(wide ? 20 : 16, QFont::Bold);
        const QFont episodeFont = pixelFont(wide ? 16 : 12);
        const QFont timeFont = pixelFont(wide ? 14 : 10);
        const int textWidth = width() - 2 * textInset;
        const QStringList title = twoLines(m_card->titleText(), titleFont, textWidth);
        const QString episode = m_card->episodeText();
        const int titleHeight = int(title.size()) * QFontMetrics(titleFont).height();
        // This depends on the entry having an episode, not on its text, and the drawing below uses
        // the same test; if the two differed, the lines after it would leave the measured block.
        const int episodeHeight = m_card->m_entry.episode ? 4 + QFontMetrics(episodeFont).height() : 0;
        const int timeHeight = QFontMetrics(timeFont).height();
        // The text is anchored to the bottom, so its height must be known before drawing starts.
        // With line heights of 24, 19 and 17, two title lines and an episode give 48 + 23 + 8 + 4
        // + 4 + 17 + 24 = 128, and on a card 155 high the block begins at 27. The steps of y below
        // have to add up to the same sum.
        const int blockHeight
            = titleHeight + episodeHeight + 8 + progressHeight + 4 + timeHeight + 2 * textInset;
        const QRect block(0, height() - blockHeight, width(), blockHeight);

        QLinearGradient shade(block.bottomLeft(), block.topLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 230));
        shade.setColorAt(1, Qt::transparent);
        painter.fillRect(block, shade);

        int y = block.top() + textInset;
        painter.setPen(Qt::white);
        painter.setFont(titleFont);
        for (const QString &line : title) {
            painter.drawText(QRect(textInset, y, textWidth, QFontMetrics(titleFont).height()),
                Qt::AlignLeft | Qt::AlignVCenter, line);
            y += QFontMetrics(titleFont).height();
        }
        if (m_card->m_entry.episode) {
            y += 4;
            painter.setPen(style.secondaryText);
            painter.setFont(episodeFont);
            const QString text = QFontMetrics(episodeFont).elidedText(episode, Qt::ElideRight, textWidth);
            painter.drawText(QRect(textInset, y, textWidth, QFontMetrics(episodeFont).height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
            y += QFontMetrics(episodeFont).height();
        }
        y += 8;
        const QRect track(textInset, y, textWidth, progressHeight);
        painter.fillRect(track, style.progressTrack);
        // On a card 300 wide the track is 276, so an entry watched halfway fills 138.
        painter.fillRect(
            QRect(track.topLeft(), QSize(int(track.width() * m_card->progress()), progressHeight)),
            style.progressValue);
        y += progressHeight + 4;
        painter.setPen(style.secondaryText);
        painter.setFont(timeFont);
        const QRect timeRow(textInset, y, textWidth, timeHeight);
        painter.drawText(timeRow, Qt::AlignLeft | Qt::AlignVCenter,
            ContinueWatchingRow::formatDuration(m_card->m_entry.position));
        painter.drawText(timeRow, Qt::AlignRight | Qt::AlignVCenter,
            ContinueWatchingRow::formatDuration(m_card->m_entry.duration));

        if (m_card->m_focused) {
            painter.setClipping(false);
            // A pen is centred on its path, so the path moves in by half the pen's width;
            // otherwise the outer half of the border would be cut off at the widget's edge.
            const qreal half = style.continueFocusBorderWidth / 2;
            painter.setPen(QPen(style.continueFocusBorder, style.continueFocusBorderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                QRectF(rect()).adjusted(half, half, -half, -half), cardRadius, cardRadius);
        }
    }

private:
    ContinueWatchingCard *m_card;
};

// The style is kept by reference and read at each paint, so it must outlive the card. The texts
// are prepared once here, since the entry does not change afterwards.
ContinueWatchingCard::ContinueWatchingCard(
    const Style &style, const ContinueWatchingEntry &entry, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_entry(entry)
    , m_title(ServerText::prepared(entry.poster.title.value_or(QString()), ServerText::Lines::Wrapped))
    , m_episode(episodeLine(entry))
    , m_cover(new NetworkImageView(this))
    , m_overlay(new Overlay(this))
{
    setObjectName(QStringLiteral("continueWatchingCard"));
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover->setFit(NetworkImageView::Fit::Cover);
    m_cover->setClip(NetworkImageView::Clip::Rounded, cardRadius);
    m_cover->setPlaceholder(ImageStandIn::color(style.continuePlaceholder));
    m_cover->setErrorView(ImageStandIn::errorIcon(Qt::white, style.continuePlaceholder));
    m_cover->setUrl(QUrl(entry.poster.cover.value_or(QString())));
    setCursor(Qt::PointingHandCursor);
}

void ContinueWatchingCard::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_overlay->update();
}

void ContinueWatchingCard::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    // The size hint depends on the width mode, so the layout has to be told to ask for it again.
    updateGeometry();
    m_overlay->update();
}

double ContinueWatchingCard::progress() const
{
    if (m_entry.duration <= 0)
        return 0.0;
    // A position past the end, such as 90 of 60, is held at 1, so the bar never runs beyond its
    // track.
    return qBound(0.0, double(m_entry.position) / double(m_entry.duration), 1.0);
}

QSize ContinueWatchingCard::sizeHint() const
{
    return QSize(m_wide ? wideCardWidth : narrowCardWidth, m_wide ? wideListHeight : narrowListHeight);
}

void ContinueWatchingCard::resizeEvent(QResizeEvent *)
{
    m_cover->setGeometry(rect());
    m_overlay->setGeometry(rect());
}

void ContinueWatchingCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card does not count, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

ContinueWatchingRow::ContinueWatchingRow(const SkinValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_title(new QLabel(values.continueWatchingTitle, this))
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("continueWatchingRow"));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);
    m_list->setSpacing(cardGap);
    // Goes through the setter although m_wide is already true, because the list's paddings are set
    // there.
    setWide(true);
    hide();
}

QString ContinueWatchingRow::formatDuration(qint64 seconds)
{
    return NumberFormat::minutesSeconds(seconds);
}

void ContinueWatchingRow::setEntries(const QList<ContinueWatchingEntry> &entries)
{
    m_entries = entries;
    rebuild();
}

// Called for new entries; the focused index is kept, so the card now at that place lights up, or
// none if the list has become shorter.
void ContinueWatchingRow::rebuild()
{
    m_list->clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        auto *card = new ContinueWatchingCard(m_values.style, m_entries[i]);
        card->setWide(m_wide);
        card->setFocused(i == m_focused);
        // The index can be captured by value because a change of entries replaces every card.
        connect(card, &ContinueWatchingCard::tapped, this, [this, i] { emit cardTapped(i); });
        m_list->addItem(card);
    }
    setVisible(!m_entries.isEmpty());
    relayout();
}

void ContinueWatchingRow::setFocusedIndex(int index)
{
    if (index == m_focused)
        return;
    // card() gives null for -1 and for indexes past the end, so moving the focus in from nowhere,
    // or out of the row, needs no case of its own.
    if (ContinueWatchingCard *old = card(m_focused))
        old->setFocused(false);
    m_focused = index;
    if (ContinueWatchingCard *now = card(m_focused))
        now->setFocused(true);
}

void ContinueWatchingRow::setWide(bool wide)
{
    m_wide = wide;
    m_list->setLeadingPadding(wide ? 30 : 16);
    m_list->setTrailingPadding(wide ? 30 : 16);
    for (int i = 0; i < m_list->count(); ++i)
        card(i)->setWide(wide);
    relayout();
}

void ContinueWatchingRow::jumpToStart()
{
    m_list->jumpToOffset(0);
}

ContinueWatchingCard *ContinueWatchingRow::card(int index) const
{
    // The cast holds because rebuild() is the one place here that adds items, and it adds only
    // cards.
    return index >= 0 && index < m_list->count() ? static_cast<ContinueWatchingCard *>(m_list->item(index))
                                                 : nullptr;
}

int ContinueWatchingRow::preferredHeight(int windowHeight) const
{
    if (m_entries.isEmpty())
        return 0;
    // The title size must be computed as in relayout(), or the title and the cards would overlap
    // or drift apart. In a wide window 1000 high the title is 30 px and the gap 20, so the row
    // asks for the font's height plus 20 plus 155.
    const int titleSize = m_wide ? qMax(1, int(windowHeight * 0.03)) : 20;
    const int gapBelowTitle = int(windowHeight * (m_wide ? 0.02 : 0.016));
    return QFontMetrics(pixelFont(titleSize, QFont::Bold)).height() + gapBelowTitle
        + (m_wide ? wideListHeight : narrowListHeight);
}

void ContinueWatchingRow::resizeEvent(QResizeEvent *)
{
    relayout();
}

void ContinueWatchingRow::relayout()
{
    // Sizes come from the window, not from the row, whose own height is just the strip it was
    // given.
    const QWidget *page = window();
    const int windowWidth = page ? page->width() : width();
    const int windowHeight = page ? page->height() : height();
    const int titleSize = m_wide ? qMax(1, int(windowHeight * 0.03)) : 20;
    m_title->setFont(pixelFont(titleSize, QFont::Bold));
    const int titleHeight = QFontMetrics(m_title->font()).height();
    const int indent = int(windowWidth * (m_wide ? 0.035 : 0.04));
    m_title->setGeometry(indent, 0, qMax(0, width() - indent), titleHeight);
    const int listHeight = m_wide ? wideListHeight : narrowListHeight;
    // The list sits on the row's bottom edge and the title at its top, so the gap between them is
    // whatever height is left; it comes out as planned when the row has its preferred height.
    m_list->setGeometry(0, height() - listHeight, width(), listHeight);
}

} // namespace corvane::skins
