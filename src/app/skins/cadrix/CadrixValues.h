#pragma once

#include "skins/common/SkinValues.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace corvane::cadrix {

// One skin of the family as data: the Cadrix, Drumel and Nomix screens are one
// set of screens that read these values. `cadrix()` is the family's base;
// each other member copies it and overrides what its own parts change.
struct CadrixValues : skins::SkinValues
{
    // The bar's look beyond the common navigation items.
    struct Bar
    {
        bool logoBox = false; // the gradient box with the second logo
        QString logoBoxImage;
        // Right end, after search: icon names; an empty name is the account picture.
        QStringList rightIcons;
        QString accountImage;
        int shownTop = -5; // top edge while the cursor is on a negative row
        bool diagonalBackground = true; // else a vertical fade to transparent
        QColor diagonalEnd = QColor(25, 131, 219);
        int insetBottom = 15;
    };

    enum class SlideItem {
        Picture, // the picture and its gradient; the whole picture opens the slide
        TitleAndButtons, // the title over "Add to my list", "Watch" and "Share"; only "Watch" opens
        WatchChip, // the title in a "Watch" chip; only the chip opens
    };

    Bar bar;
    SlideItem slideItem = SlideItem::Picture;
    int slideTapWaits = 2; // 50 ms waits before a tapped slide opens
    // The movie detail's logo (the Cadrix design).
    QString detailLogo;
};

const CadrixValues &cadrix();

// The family's pictures, made available before the first lookup.
void loadCadrixAssets();

} // namespace corvane::cadrix
