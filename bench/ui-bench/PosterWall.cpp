/*
 * Builds a grid of poster cards and moves a focus ring through it with the arrow keys.
 * keyPressEvent() checks the edges and calls moveTo(), which shifts the ring and starts two
 * scrolls, one along the row and one down the page. m_row and m_columns hold the cursor, with one
 * remembered column for each row. A caller can poll loadedCount() and isScrolling() to learn when
 * the wall has settled.
 */
#include "PosterWall.h"

#include "toolkit/Curves.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::bench {

PosterCard::PosterCard(const QUrl &url, ImageLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_image(new NetworkImageView(this))
{
    setFixedWidth(150);
    m_image->setLoader(loader);
    m_image->setClip(NetworkImageView::Clip::Rounded, 7);
    m_image->setPlaceholder(ImageStandIn::color(QColor(0xFF37474F)));
    m_image->setErrorView(ImageStandIn::errorIcon(Qt::white, QColor(0xFF37474F)));
    m_image->setUrl(url);
}

void PosterCard::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

void PosterCard::resizeEvent(QResizeEvent *)
{
    m_image->setGeometry(rect().adjusted(5, 5, -5, -5));
}

void PosterCard::paintEvent(QPaintEvent *)
{
    if (!m_focused)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    // The 2 px pen is centred 4 px from the edge and so covers 3 to 5 px, ending where the picture
    // begins. A ring further in would be hidden, since child widgets are drawn over their parent.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
}

PosterWall::PosterWall(
    int rows, int columns, const std::function<QUrl(int, int)> &urlOf, ImageLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_page(new ScrollList(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    for (int r = 0; r < rows; ++r) {
        auto *block = new QWidget;
        // Of the 270 px, the top margin takes 10, the spacing 5 and the row 220, which leaves 35
        // for the title.
        block->setFixedHeight(270);
        auto *layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 10, 0, 0);
        layout->setSpacing(5);
        auto *title = new QLabel(QStringLiteral("Genre %1").arg(r + 1));
        QFont font = title->font();
        font.setPixelSize(24);
        font.setBold(true);
        title->setFont(font);
        title->setContentsMargins(50, 0, 0, 0);
        layout->addWidget(title);
        auto *row = new ScrollList(Qt::Horizontal);
        row->setLeadingPadding(40);
        row->setFixedHeight(220);
        std::vector<PosterCard *> cards;
        for (int c = 0; c < columns; ++c) {
            auto *card = new PosterCard(urlOf(r, c), loader);
            row->addItem(card);
            cards.push_back(card);
        }
        layout->addWidget(row);
        m_page->addItem(block);
        m_rows.push_back(row);
        m_cards.push_back(cards);
        m_columns.push_back(0);
    }
    // Needs at least one row and one column; cardCount() and keyPressEvent() rely on a first row
    // as well.
    m_cards[0][0]->setFocused(true);
}

void PosterWall::resizeEvent(QResizeEvent *)
{
    m_page->setGeometry(rect());
}

int PosterWall::loadedCount() const
{
    int loaded = 0;
    for (const auto &row : m_cards)
        for (PosterCard *card : row)
            loaded += card->image()->state() == NetworkImageView::State::Loaded ? 1 : 0;
    return loaded;
}

bool PosterWall::isScrolling() const
{
    if (m_page->isScrolling())
        return true;
    for (ScrollList *row : m_rows)
        if (row->isScrolling())
            return true;
    return false;
}

void PosterWall::moveTo(int row, int column)
{
    // Must run before the cursor changes: m_row and m_columns still point to the old card here,
    // and once they are overwritten its ring could not be found and cleared.
    m_cards[size_t(m_row)][size_t(m_columns[size_t(m_row)])]->setFocused(false);
    m_row = row;
    m_columns[size_t(row)] = column;
    m_cards[size_t(row)][size_t(column)]->setFocused(true);
    m_rows[size_t(row)]->scrollToIndex(column, 500, Curves::fastOutSlowIn(), 0.04);
    m_page->scrollToIndex(row, 500, Curves::easeInOutQuart(), 0.0);
}

// Up and Down return to the column last used in the other row: from row 0, column 12, Down goes to
// column 0 of a fresh row 1, and Up comes back to column 12. At an edge the key does nothing but
// remains accepted, so the parent widget does not receive it.
void PosterWall::keyPressEvent(QKeyEvent *event)
{
    const int column = m_columns[size_t(m_row)];
    const int rows = int(m_rows.size());
    const int columns = int(m_cards.front().size());
    switch (event->key()) {
    case Qt::Key_Right:
        if (column + 1 < columns)
            moveTo(m_row, column + 1);
        break;
    case Qt::Key_Left:
        if (column > 0)
            moveTo(m_row, column - 1);
        break;
    case Qt::Key_Down:
        if (m_row + 1 < rows)
            moveTo(m_row + 1, m_columns[size_t(m_row + 1)]);
        break;
    case Qt::Key_Up:
        if (m_row > 0)
            moveTo(m_row - 1, m_columns[size_t(m_row - 1)]);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace corvane::bench
