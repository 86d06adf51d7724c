#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace corvane::classic {

// Text wrapped over at most `maxLines` lines at a line height of `lineHeight`
// times the font size, the last line cut with an ellipsis.
class ClampedText : public QWidget
{
    Q_OBJECT

public:
    ClampedText(
        const QFont &font, const QColor &color, int maxLines, qreal lineHeight, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The lines as drawn at `width`.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    qreal m_lineHeight;
    QString m_text;
};

} // namespace corvane::classic
