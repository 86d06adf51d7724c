#include "SettingsAssets.h"

// Outside any namespace, as the resource initialiser requires.
static void initSettingAssetResources()
{
    Q_INIT_RESOURCE(setting_assets);
}

namespace corvane {

QImage SettingsAssets::image(const char *assetPath)
{
    // Static libraries drop resources nobody references, so register them on first use.
    static const bool loaded = [] {
        initSettingAssetResources();
        return true;
    }();
    (void)loaded;
    return QImage(QStringLiteral(":/") + QString::fromLatin1(assetPath));
}

} // namespace corvane
