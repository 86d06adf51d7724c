#include "skins/common/SkinAssets.h"

#include <QHash>

// Outside any namespace, as the resource initialiser requires.
static void initSkinAssetResources()
{
    Q_INIT_RESOURCE(skin_assets);
}

namespace corvane::skins {

QPixmap SkinAssets::pixmap(const QString &assetPath)
{
    // Static libraries drop resources nobody references, so register them on first use.
    static const bool loaded = [] {
        initSkinAssetResources();
        return true;
    }();
    (void)loaded;
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(assetPath);
    if (it == cache.end())
        it = cache.insert(assetPath, QPixmap(QStringLiteral(":/") + assetPath));
    return *it;
}

} // namespace corvane::skins
