#pragma once

#include <QImage>
#include <QString>

namespace corvane {

// The settings screen's own pictures, under their asset paths.
class SettingsAssets
{
public:
    static constexpr const char *background = "assets/images/background.jpeg";
    static constexpr const char *transparent = "assets/images/transparent.png";

    // A null image when the picture is missing.
    static QImage image(const char *assetPath);
};

} // namespace corvane
