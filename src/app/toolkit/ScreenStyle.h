#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace corvane {

// The look that screens share, as data: colours named by their use, with the
// sizes that go with them. A default-constructed style is the classic look;
// a skin starts from it and changes what it draws differently.
class ScreenStyle
{
public:
    // The player's controls, menus and dialogs over the picture.
    struct Player
    {
        QColor background = Qt::black; // around the picture
        QColor foreground = Qt::white; // icons, the title, times, dialog titles
        QColor secondaryText = QColor(255, 255, 255, 179); // dialog messages: white at 70 %
        QColor buttonDisc = QColor(0, 0, 0, 128); // behind the back button
        QColor shade = QColor(0, 0, 0, 204); // the controls' gradient at the bottom edge: black at 80 %
        QColor dialogPanel = Qt::black;
        QColor dialogScrim = QColor(0, 0, 0, 138); // over the player while a dialog is open
        int dialogRadius = 16;
        QColor leaveAccent = Qt::red; // "Go Back", "Exit"
        QColor goOnAccent = QColor(0x4C, 0xAF, 0x50); // "Retry", "Play Next"
        QColor goOnIcon = Qt::green;
        QColor menuBackground = QColor(0x30, 0x30, 0x30);
        QColor menuHover = QColor(255, 255, 255, 30);
        int menuRadius = 4;
        QColor sliderPlayed = Qt::red;
        QColor sliderRest = QColor(255, 255, 255, 77); // white at 30 %
        QColor sliderThumb = Qt::white;
        QColor sliderHalo = QColor(255, 255, 255, 51); // white at 20 %, while pressed
    };

    // A side panel over a screen with an icon and a title at its head: the
    // source picker and the settings.
    struct SidePanel
    {
        QColor headerColor = QColor(255, 255, 255, 179); // the icon and the title: white at 70 %
        QColor screenTint = QColor(0, 0, 0, 26); // over the screen beside the panel
        int headerTop = 80;
        int headerIconSize = 35;
        int headerSpacing = 10; // between the icon and the title
        int titlePixelSize = 18;
        QFont::Weight titleWeight = QFont::ExtraBold;
    };

    // The colour as a style-sheet value, "rgba(r, g, b, a)".
    static QString css(const QColor &color);
};

} // namespace corvane
