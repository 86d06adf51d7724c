/*
 * Builds the whole header once, in the constructor, from the given style; the layout then keeps
 * icon and title together.
 */
#include "PanelHeader.h"

#include "toolkit/IconFont.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvane {

PanelHeader::PanelHeader(
    const QString &iconName, const QString &title, const ScreenStyle::SidePanel &style, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    auto *icon = new QLabel(this);
    // The pixel ratio is read here, at construction.
    icon->setPixmap(IconFont::pixmap(iconName, style.headerIconSize, style.headerColor, devicePixelRatioF()));
    icon->setFixedSize(style.headerIconSize, style.headerIconSize);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(style.titlePixelSize);
    titleFont.setWeight(style.titleWeight);
    m_title->setFont(titleFont);
    // Working on a copy of the label's palette changes only the text colour.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, style.headerColor);
    m_title->setPalette(palette);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style.headerSpacing);
    // Equal stretches on both sides share the spare width, which centres the pair.
    row->addStretch(1);
    row->addWidget(icon);
    row->addWidget(m_title);
    row->addStretch(1);
}

} // namespace corvane
