#pragma once

#include <QPixmap>
#include <QString>

namespace corvane::skins {

// The skins' own pictures (skins/skin_assets.qrc), by the asset path the
// skin's values name, e.g. "assets/images/VarnelLogo1.png".
class SkinAssets
{
public:
    static QPixmap pixmap(const QString &assetPath);
};

} // namespace corvane::skins
