/*
 * Paints a settings row: an icon on the left, a title above a subtitle, and a space on the right
 * for derived rows. trailingWidth() reserves that space and paintTrailing() fills it, so the two
 * have to agree. The selected state changes the background only and comes from outside through
 * setSelected().
 */
#include "SettingRow.h"

#include "toolkit/IconFont.h"

#include <QPainter>

namespace corvane {

namespace {

constexpr int iconSize = 27;
constexpr int iconGap = 16;
const QColor subtitleColor(255, 255, 255, 179);

} // namespace

SettingRow::SettingRow(char32_t iconGlyph, QString title, QString subtitle, QColor selectedBackground,
    bool selected, QWidget *parent)
    : QWidget(parent)
    , m_iconGlyph(iconGlyph)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_selectedBackground(selectedBackground)
    , m_selected(selected)
{
    setMinimumHeight(rowHeight);
}

void SettingRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SettingRow::sizeHint() const
{
    return QSize(360, rowHeight);
}

void SettingRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_selected)
        painter.fillRect(rect(), m_selectedBackground);

    const QRect icon(sidePadding, (height() - iconSize) / 2, iconSize, iconSize);
    painter.setFont(IconFont::font(IconFont::Family::Material, iconSize));
    painter.setPen(Qt::white);
    painter.drawText(icon, Qt::AlignCenter, QString::fromUcs4(&m_iconGlyph, 1));

    // QRect::right() is the last pixel inside the icon, hence the + 1. The text starts 27 + 16 =
    // 43 px after the side padding.
    const int textLeft = icon.right() + 1 + iconGap;
    // A row too narrow for its parts gets a text width of 0 instead of a negative one.
    const int textWidth = std::max(0, width() - textLeft - trailingWidth() - sidePadding);
    QFont titleFont = font();
    titleFont.setPixelSize(11);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(10);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int gap = 3;
    const int block = titleMetrics.height() + gap + subtitleMetrics.height();
    // Title, gap and subtitle are centred as one block: heights of 14 and 12 make 29, which starts
    // at 15 in a row 60 px high.
    const int top = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(subtitleColor);
    painter.drawText(QRect(textLeft, top + titleMetrics.height() + gap, textWidth, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));

    // Comes last, so it draws over the rest. The painter still has the subtitle's font and colour,
    // and an override has to set its own.
    paintTrailing(painter);
}

void SettingRow::paintTrailing(QPainter &)
{ }

} // namespace corvane
