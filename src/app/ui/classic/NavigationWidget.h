#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace corvane {
class NetworkImageView;
}

namespace corvane::classic {

// The classic menu bar: the service logo and the pills "Search", "Home",
// "Movie" and "Shows". It draws the pill under the screen's cursor, marks
// the page it stands on, slides out of view while a content row is focused,
// and opens the pages on a tap (200 ms later). Select is the screen's.
class NavigationWidget : public QWidget
{
    Q_OBJECT

public:
    enum Page { SearchPage = 0, HomePage = 1, MoviesPage = 2, SeriesPage = 3 };
    static constexpr int lastColumn = 7;

    NavigationWidget(int posY, int posX, int pageIndex, std::optional<bool> login, const QColor &accent,
        QWidget *parent = nullptr);

    void setCursor(int posY, int posX);
    // Reads the sign-in flag and the logo again (the application came back).
    void refresh();
    // Pill `index` (0 to 3) as drawn.
    QRect pillRect(int index) const;
    bool isPillFocused(int index) const;
    bool isHiddenAway() const { return m_posY >= 0; }
    NetworkImageView *logo() const { return m_logo; }
    // Opens page `index` as select or a tap does: search is pushed, the others
    // replace the screen; the current page opens nothing.
    static void open(QWidget *from, int index, int pageIndex, const QColor &accent);

    QSize sizeHint() const override { return { 1024, 70 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void readLogo();
    int pillAt(const QPoint &point) const;

    int m_posY;
    int m_posX;
    int m_pageIndex;
    std::optional<bool> m_login;
    QColor m_accent;
    NetworkImageView *m_logo;
    int m_pressed = -1;
};

} // namespace corvane::classic
