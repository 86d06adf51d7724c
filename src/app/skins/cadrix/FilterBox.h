#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace corvane::cadrix {

// A drop-down box of the family grids' filter bars (the genre box, the
// category and country boxes): the chosen entry's title and an arrow,
// black on white while the cursor is on it, white70 and outlined otherwise.
class FilterBox : public QWidget
{
public:
    static constexpr int barHeight = 50; // the filter bar that holds the box, 7 above and below it

    explicit FilterBox(QWidget *parent = nullptr);

    std::function<void()> onTap;

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont titleFont() const;

    QString m_text;
    bool m_focused = false;
};

} // namespace corvane::cadrix
