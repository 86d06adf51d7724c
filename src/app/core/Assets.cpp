#include "Assets.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

QImage Assets::image(const QString &assetPath)
{
    load();
    // Qt would otherwise load every installed image plug-in (SVG, GIF, ICO,
    // JPEG) before the first picture, each with its libraries; the program's
    // own pictures are PNG, which Qt reads itself.
    QImageReader reader(path(assetPath), QFileInfo(assetPath).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool Assets::exists(const QString &assetPath)
{
    load();
    return QFile::exists(path(assetPath));
}

} // namespace corvane
