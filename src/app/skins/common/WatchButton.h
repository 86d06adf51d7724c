#pragma once

#include "skins/common/SkinPalette.h"

#include <QAbstractButton>
#include <QColor>

namespace corvane::skins {

// The detail pages' play buttons, drawn from values: a gradient box (with or
// without a border) holding a play icon and a label, or an outlined box whose
// border follows the keyboard focus. Clicks, Return/Enter and the remote's
// Select key all press it.
class WatchButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Look
    {
        bool gradient = true;
        QColor gradientLeft = palette::playBlue;
        QColor gradientRight = palette::playPink;
        QColor border = palette::red;
        qreal borderWidth = 0;
        QColor focusBorder; // outlined form: the border while focused
        qreal radius = 10;
        QColor foreground = Qt::black;
        int paddingX = 80;
        int paddingY = 12;
        int fontPx = 16;
        bool bold = true;
        int iconPx = 24;
        int iconGap = 8;
    };

    WatchButton(const QString &label, const Look &look, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // The border colour drawn now.
    QColor borderColor() const;
    QSize sizeHint() const override;

signals:
    // Select or Return/Enter pressed the button; clicked() follows at once.
    void selectPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QFont labelFont() const;

    Look m_look;
};

} // namespace corvane::skins
