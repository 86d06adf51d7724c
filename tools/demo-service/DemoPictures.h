#pragma once

#include <QColor>
#include <QString>

namespace corvane::demo {

// The demo's pictures, drawn once with QPainter into a cache folder: posters,
// covers, backdrops, advertisements, actor photos, service logos, flags and
// the two placeholders.
class DemoPictures
{
public:
    explicit DemoPictures(const QString &folder);

    // Draws what is not in the folder yet.
    void poster(const QString &name, const QString &title, const QString &subtitle, int seed);
    void backdrop(const QString &name, const QString &title, const QString &tagline, int seed);
    void advertisement(const QString &name, const QString &headline, const QString &line, int seed);
    void actor(const QString &name, const QString &fullName, int seed);
    void logo(const QString &name, const QString &text, const QColor &color);
    void flag(const QString &name, const QList<QColor> &stripes, bool vertical);
    void noImage(const QString &name);
    void noUser(const QString &name);

    static QColor hue(int seed, int saturation = 170, int value = 150);

private:
    bool has(const QString &name) const;
    QString path(const QString &name) const;

    QString m_folder;
};

} // namespace corvane::demo
