#pragma once

#include <QImage>
#include <QString>

namespace corvane {

// The program's own pictures, in the Qt resource system under the paths the
// screens name ("assets/images/icon.png", "assets/icons/...").
class Assets
{
public:
    // Makes the pictures available; cheap to call again. Static libraries drop
    // unreferenced resources, so screens call it before their first lookup.
    static void load();
    // The resource path of an asset path ("assets/images/icon.png" gives
    // ":/assets/images/icon.png").
    static QString path(const QString &assetPath);
    static bool exists(const QString &assetPath);
    // The asset's picture, read by its own format (its suffix); a null image
    // when it is missing or does not decode. Unlike a plain QImage(path), this
    // does not load every image plug-in to ask which claims the format.
    static QImage image(const QString &assetPath);
};

} // namespace corvane
