#pragma once

#include <QImage>

namespace corvane {

// The pictures of the account screens, under their asset paths.
class AccountAssets
{
public:
    static constexpr const char *logo = "assets/images/logo.png";
    static constexpr const char *profile = "assets/images/profile.jpg";

    // The logo, the default profile picture or the shared background; a null
    // image when missing.
    static QImage image(const char *assetPath);
    static QImage background();
};

} // namespace corvane
