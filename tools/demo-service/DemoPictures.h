#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <functional>

namespace corvane::demo {

// The demo's pictures: posters, covers, backdrops, advertisements, actor
// photos, service logos, flags and the two placeholders. The catalogue names
// them as it is built; each is drawn with QPainter only when first asked for,
// so a test that shows three posters draws three. With a folder, drawn
// pictures are kept there across starts. Safe to use from the server's thread.
class DemoPictures
{
public:
    // An empty folder keeps the pictures in memory only.
    explicit DemoPictures(const QString &folder = {});

    void poster(const QString &name, const QString &title, const QString &subtitle, int seed);
    void backdrop(const QString &name, const QString &title, const QString &tagline, int seed);
    // A live channel's square picture, its name across the middle.
    void channel(const QString &name, const QString &title, const QString &category, int seed);
    void advertisement(const QString &name, const QString &headline, const QString &line, int seed);
    void actor(const QString &name, const QString &fullName, int seed);
    void logo(const QString &name, const QString &text, const QColor &color);
    void flag(const QString &name, const QList<QColor> &stripes, bool vertical);
    void noImage(const QString &name);
    void noUser(const QString &name);

    bool contains(const QString &name) const;
    // The encoded picture (PNG, or JPEG for a ".jpg" name); empty when no
    // picture has that name.
    QByteArray bytes(const QString &name);

    static QColor hue(int seed, int saturation = 170, int value = 150);

private:
    void add(const QString &name, std::function<QImage()> draw);

    QString m_folder;
    mutable QMutex m_mutex;
    QHash<QString, std::function<QImage()>> m_recipes;
    QHash<QString, QByteArray> m_drawn;
};

} // namespace corvane::demo
