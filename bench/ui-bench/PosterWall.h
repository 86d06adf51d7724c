#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

namespace corvane {
class ImageLoader;
class NetworkImageView;
class ScrollList;
} // namespace corvane

namespace corvane::bench {

// A poster card: the picture inset by 5, rounded, with a white border and glow when focused.
class PosterCard : public QWidget
{
public:
    PosterCard(const QUrl &url, ImageLoader *loader, QWidget *parent = nullptr);
    void setFocused(bool focused);
    NetworkImageView *image() const { return m_image; }
    QSize sizeHint() const override { return QSize(150, 220); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    NetworkImageView *m_image;
    bool m_focused = false;
};

// Rows of poster cards in a vertical list; the arrows move a cursor and
// scroll the rows and the page as the browsing screens do.
class PosterWall : public QWidget
{
public:
    PosterWall(int rows, int columns, const std::function<QUrl(int row, int column)> &urlOf,
        ImageLoader *loader, QWidget *parent = nullptr);

    int loadedCount() const;
    int cardCount() const { return int(m_cards.size() * m_cards.front().size()); }
    bool isScrolling() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void moveTo(int row, int column);

    ScrollList *m_page;
    std::vector<ScrollList *> m_rows;
    std::vector<std::vector<PosterCard *>> m_cards;
    std::vector<int> m_columns;
    int m_row = 0;
};

} // namespace corvane::bench
