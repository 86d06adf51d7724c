#include "Assets.h"

#include <QFile>

// Outside any namespace, as the resource initialiser requires.
static void initAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace corvane {

void Assets::load()
{
    static const bool loaded = [] {
        initAssetResources();
        return true;
    }();
    (void)loaded;
}

QString Assets::path(const QString &assetPath)
{
    return QStringLiteral(":/") + assetPath;
}

bool Assets::exists(const QString &assetPath)
{
    load();
    return QFile::exists(path(assetPath));
}

} // namespace corvane
