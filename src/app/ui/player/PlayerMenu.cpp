/*
 * Covers the whole parent with an invisible layer and draws the list on it, so presses beside the
 * list arrive here too. The constructor builds, places and shows the menu; the caller only has to
 * connect to chosen. Both ways out, an entry's click and a press beside the list, go through
 * close.
 */
#include "PlayerMenu.h"

#include "toolkit/ServerText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane {

namespace {

constexpr int kMinimumWidth = 160;
constexpr int kMargin = 8;

} // namespace

PlayerMenu::PlayerMenu(const QStringList &labels, const QRect &anchor, int lift,
    const ScreenStyle::Player &style, QWidget *parent)
    : QWidget(parent)
    , m_anchor(anchor)
    , m_lift(lift)
{
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("menuList"));
    m_list->setAttribute(Qt::WA_StyledBackground);
    m_list->setStyleSheet(
        QStringLiteral("#menuList { background: %1; border-radius: %2px; }"
                       " QPushButton { color: %3; background: transparent; border: none; text-align: left;"
                       " padding: 0 16px; font-size: 14px; }"
                       " QPushButton:hover { background: %4; }")
            .arg(ScreenStyle::css(style.menuBackground))
            .arg(style.menuRadius)
            .arg(ScreenStyle::css(style.foreground), ScreenStyle::css(style.menuHover)));
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, kMargin, 0, kMargin);
    column->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        // Track languages, subtitle names and qualities come from the stream
        // and the catalogue.
        auto *button = new QPushButton(ServerText::buttonText(labels[i]), m_list);
        button->setObjectName(QStringLiteral("menuEntry"));
        button->setFixedHeight(entryHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // The menu is already hidden when the receiver of chosen runs, yet it still exists,
        // because close only schedules the deletion. The index is captured by value, as the loop
        // variable is gone by then.
        connect(button, &QPushButton::clicked, this, [this, i] {
            close();
            emit chosen(i);
        });
        column->addWidget(button);
        m_entries.append(button);
    }
    if (parent)
        parent->installEventFilter(this);
    // Comes after the entries are added, because the list's size hint depends on them.
    place();
    raise();
    show();
}

// Returns the texts the buttons hold, after ServerText::buttonText, and not the strings passed in.
QStringList PlayerMenu::labels() const
{
    QStringList texts;
    for (const QPushButton *button : m_entries)
        texts << button->text();
    return texts;
}

QPushButton *PlayerMenu::entry(int index) const
{
    // An index out of range gives a null pointer.
    return m_entries.value(index);
}

void PlayerMenu::place()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    const QSize wanted = m_list->sizeHint().expandedTo(QSize(kMinimumWidth, 0));
    const int w = std::min(wanted.width(), std::max(0, width()));
    const int h = std::min(wanted.height(), std::max(0, height()));
    // QRect::right() is one less than the true edge, hence the + 1. With an anchor at (900, 500)
    // of 36 by 36, no lift and three entries in a list 160 wide, the height is 3 * 48 + 16 = 160
    // and the list lands at (776, 376), its right and bottom edges on the anchor's.
    int x = m_anchor.right() + 1 - w;
    int y = m_lift > 0 ? m_anchor.top() - m_lift : m_anchor.bottom() + 1 - h;
    // Shifts the list back inside the parent; std::clamp needs an upper bound no lower than 0.
    x = std::clamp(x, 0, std::max(0, width() - w));
    y = std::clamp(y, 0, std::max(0, height() - h));
    m_list->setGeometry(x, y, w, h);
}

void PlayerMenu::close()
{
    // The object lives on until the event loop deletes it, and a resize in between should no
    // longer place it.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    deleteLater();
}

bool PlayerMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void PlayerMenu::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the list closes it and does nothing else.
    event->accept();
    close();
}

} // namespace corvane
