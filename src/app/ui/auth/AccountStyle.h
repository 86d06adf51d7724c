#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace corvane {

// The colours and measures the account and community screens share, with
// where each is used.
struct AccountStyle
{
    // The send buttons and the "Add Comment" pill.
    static QColor deepPurple() { return QColor(0x67, 0x3A, 0xB7); }
    // Invalid fields, the message and error boxes, the refusal toasts.
    static QColor red() { return QColor(0xF4, 0x43, 0x36); }
    // The success boxes and toasts.
    static QColor green() { return QColor(0x4C, 0xAF, 0x50); }
    // The stars of the review rows and the review form.
    static QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
    // The right-hand panels: blue-grey under black at 54 %.
    static QColor panel() { return QColor(0x2C, 0x3A, 0x40); }
    // The comment and review panels: blue-grey under black at 70 %.
    static QColor darkPanel() { return QColor(0x1D, 0x26, 0x2A); }
    static QColor dimWhite() { return QColor(255, 255, 255, 179); }
    static QColor faintWhite() { return QColor(255, 255, 255, 138); }

    // The panel is as wide as the window divided by this.
    static constexpr double panelDivisor = 2.5;
    static constexpr int backgroundFadeMs = 300;

    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    // A label in the given colour and font.
    static QLabel *label(
        const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent);
    static void setColor(QLabel *label, const QColor &color);
};

} // namespace corvane
