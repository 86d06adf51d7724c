#include "AccountAssets.h"

#include "ui/setting/SettingsAssets.h"

#include <QString>

// Outside any namespace, as the resource initialiser requires.
static void initAuthAssetResources()
{
    Q_INIT_RESOURCE(auth_assets);
}

namespace corvane {

QImage AccountAssets::image(const char *assetPath)
{
    // Static libraries drop resources nobody references, so register them on first use.
    static const bool loaded = [] {
        initAuthAssetResources();
        return true;
    }();
    (void)loaded;
    // The account pictures live under a root of their own: the app's assets
    // hold another "assets/images/logo.png" (the opaque app mark), and of two
    // resources at one path only the first registered is ever found.
    return QImage(QStringLiteral(":/account/") + QString::fromLatin1(assetPath));
}

QImage AccountAssets::background()
{
    // One picture for the settings and the account screens.
    return SettingsAssets::image(SettingsAssets::background);
}

} // namespace corvane
