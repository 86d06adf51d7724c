/*
 * Keeps a drawing function for each picture name and runs it when the picture's bytes are first
 * wanted. The public drawing methods only register a function through add(); bytes() later looks
 * in memory, then in the folder, and draws and encodes only if both have nothing. One mutex guards
 * both tables, as registration and requests may come from different threads. Colours and positions
 * are computed from the seed, so the same arguments give the same layout and colours at every
 * start.
 */
#include "DemoPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace corvane::demo {

DemoPictures::DemoPictures(const QString &folder)
    : m_folder(folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

// Steps of 47 degrees set neighbouring seeds clearly apart, and as 47 and 360 share no factor, a
// hue returns only after 360 seeds. Seed 8 gives 376 % 360 = 16. Seeds should be zero or more,
// since a negative remainder is not a hue.
QColor DemoPictures::hue(int seed, int saturation, int value)
{
    return QColor::fromHsv((seed * 47) % 360, saturation, value);
}

// A second recipe under the same name replaces the first, but a picture already drawn stays in
// m_drawn and keeps being returned. Register names before they are asked for.
void DemoPictures::add(const QString &name, std::function<QImage()> draw)
{
    QMutexLocker lock(&m_mutex);
    m_recipes.insert(name, std::move(draw));
}

// Tells whether a recipe is registered, not whether the picture has been drawn.
bool DemoPictures::contains(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return m_recipes.contains(name);
}

QByteArray DemoPictures::bytes(const QString &name)
{
    // Held through drawing and encoding, so two requests for one picture draw it once. The mutex
    // is not recursive: a recipe that called add(), contains() or bytes() on this object would
    // block forever.
    QMutexLocker lock(&m_mutex);
    const auto recipe = m_recipes.constFind(name);
    // Leaving here means that only registered names are ever turned into file paths.
    if (recipe == m_recipes.constEnd())
        return {};
    const auto drawn = m_drawn.constFind(name);
    if (drawn != m_drawn.constEnd())
        return drawn.value();
    const QString path = m_folder.isEmpty() ? QString() : m_folder + QLatin1Char('/') + name;
    QByteArray encoded;
    // A file found here is used whatever the recipe now draws. After changing a drawing, delete
    // its file from the folder to see the result.
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            encoded = file.readAll();
    }
    // An absent, unreadable or empty file all lead here, and the picture is drawn afresh.
    if (encoded.isEmpty()) {
        // The ending is compared with its case, so only a lower-case ".jpg" gives JPEG. The format
        // must be named to save(), as a buffer has no file name to tell it from; -1 asks for the
        // default quality.
        const bool jpeg = name.endsWith(QLatin1String(".jpg"));
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        recipe.value()().save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 85 : -1);
        if (!path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(encoded);
        }
    }
    m_drawn.insert(name, encoded);
    return encoded;
}

namespace {

// Leaves its own brush and no pen set on the painter, so callers set theirs afterwards.
void shapes(QPainter &p, const QSize &size, int seed)
{
    // Soft circles and bands so that no two pictures look alike.
    for (int i = 0; i < 7; ++i) {
        // The radius runs from a sixth of the width to just under half. For a 400 by 600 picture
        // with seed 1, the first circle has radius 66 + 13 = 79 and its centre at (37, 53).
        const int r = size.width() / 6 + ((seed * 13 + i * 29) % (size.width() / 3));
        const QPointF c((seed * 37 + i * 151) % size.width(), (seed * 53 + i * 97) % size.height());
        QRadialGradient g(c, r);
        QColor a = DemoPictures::hue(seed + i * 3, 120, 230);
        // A low opacity at the centre that fades to nothing at the rim keeps the circles free of
        // hard edges and lets overlapping ones blend.
        a.setAlpha(70);
        g.setColorAt(0, a);
        g.setColorAt(1, Qt::transparent);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, r, r);
    }
}

// A ground that runs from `from` at the top left to `to` at `end`, under the soft shapes.
void ground(
    QPainter &p, const QSize &size, const QPointF &end, const QColor &from, const QColor &to, int shapeSeed)
{
    // Stays switched on for whatever the caller draws next.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(0, 0), end);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    // Must cover the whole picture, because a new QImage starts with undefined pixels.
    p.fillRect(QRect(QPoint(0, 0), size), g);
    shapes(p, size, shapeSeed);
}

void text(
    QPainter &p, const QRect &box, const QString &s, int pixelSize, bool bold, const QColor &color, int flags)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the layout the same whatever the resolution of the paint device.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, flags | Qt::TextWordWrap, s);
}

} // namespace

void DemoPictures::poster(const QString &name, const QString &title, const QString &subtitle, int seed)
{
    // The function runs after this method has returned, so it captures its arguments by value; the
    // other pictures do the same.
    add(name, [=] {
        QImage image(400, 600, QImage::Format_RGB32);
        QPainter p(&image);
        ground(p, image.size(), QPointF(0, 600), hue(seed, 160, 170), hue(seed + 4, 200, 40), seed);
        // The half-transparent band from y = 380 to the bottom keeps white text readable on any
        // hue.
        p.fillRect(QRect(0, 380, 400, 220), QColor(0, 0, 0, 120));
        text(p, QRect(24, 400, 352, 130), title.toUpper(), 38, true, Qt::white, Qt::AlignLeft | Qt::AlignTop);
        text(p, QRect(24, 540, 352, 40), subtitle, 20, false, QColor(255, 255, 255, 200), Qt::AlignLeft);
        // The painter must let go of the image before it is returned; otherwise it would still be
        // active while the image is handed over.
        p.end();
        return image;
    });
}

void DemoPictures::channel(const QString &name, const QString &title, const QString &category, int seed)
{
    add(name, [=] {
        // The cards fit a channel's picture to their width and show its
        // middle, down to the thin strip of a home's channel row, and a
        // portrait box shows its middle two thirds: the name stands there.
        QImage image(480, 480, QImage::Format_RGB32);
        QPainter p(&image);
        ground(p, image.size(), QPointF(480, 480), hue(seed, 170, 160), hue(seed + 5, 200, 50), seed);
        p.fillRect(QRect(0, 170, 480, 140), QColor(0, 0, 0, 120));
        // The text box is 320 wide, two thirds of 480, with 80 left on each side, so a portrait
        // crop cuts no part of the box.
        text(p, QRect(80, 175, 320, 100), title.toUpper(), 34, true, Qt::white, Qt::AlignCenter);
        text(p, QRect(80, 272, 320, 32), category, 22, false, QColor(255, 255, 255, 200), Qt::AlignHCenter);
        p.end();
        return image;
    });
}

void DemoPictures::backdrop(const QString &name, const QString &title, const QString &tagline, int seed)
{
    add(name, [=] {
        QImage image(1280, 720, QImage::Format_RGB32);
        QPainter p(&image);
        // The offsets to the seed give a backdrop other colours and circles than a poster with the
        // same seed.
        ground(
            p, image.size(), QPointF(1280, 720), hue(seed + 2, 150, 120), hue(seed + 9, 190, 35), seed + 11);
        // Horizon and a sun, a landscape of sorts.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 160, 110));
        p.drawEllipse(QPointF(980, 260), 110, 110);
        QPainterPath hills;
        hills.moveTo(0, 560);
        // Each ridge point lies between y = 520 and 609. With seed 1, x = 80 gives 320 % 90 = 50,
        // so y = 570. The two lines after the loop lead along the bottom edge to close the shape.
        for (int x = 0; x <= 1280; x += 80)
            hills.lineTo(x, 520 + ((x * (seed + 3)) % 90));
        hills.lineTo(1280, 720);
        hills.lineTo(0, 720);
        p.fillPath(hills, QColor(0, 0, 0, 120));
        text(p, QRect(60, 520, 1000, 90), title, 64, true, Qt::white, Qt::AlignLeft | Qt::AlignBottom);
        text(p, QRect(64, 615, 1000, 50), tagline, 28, false, QColor(255, 255, 255, 210), Qt::AlignLeft);
        p.end();
        return image;
    });
}

void DemoPictures::advertisement(const QString &name, const QString &headline, const QString &line, int seed)
{
    add(name, [=] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 1920, 1080);
        g.setColorAt(0, hue(seed * 5, 200, 90));
        g.setColorAt(0.6, hue(seed * 5 + 3, 180, 45));
        g.setColorAt(1, QColor(10, 10, 16));
        p.fillRect(image.rect(), g);
        shapes(p, image.size(), seed * 7);
        // A row of tilted "posters" on the right.
        for (int i = 0; i < 4; ++i) {
            // Moving and turning add up on the painter, so each poster starts from a saved state.
            // They stand 170 apart but are 280 wide, so each covers part of the one before; their
            // tilts are -8, -3, 2 and 7 degrees.
            p.save();
            p.translate(1150 + i * 170, 180 + (i % 2) * 60);
            p.rotate(-8 + i * 5);
            QLinearGradient pg(0, 0, 0, 420);
            pg.setColorAt(0, hue(seed * 3 + i * 5, 170, 200));
            pg.setColorAt(1, hue(seed * 3 + i * 5 + 2, 200, 60));
            p.setBrush(pg);
            p.setPen(QPen(QColor(255, 255, 255, 60), 3));
            p.drawRoundedRect(QRect(0, 0, 280, 420), 18, 18);
            p.restore();
        }
        // The box ends at x = 1120, just left of the first poster at 1150.
        text(p, QRect(120, 300, 1000, 260), headline, 96, true, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRect(124, 570, 900, 80), line, 40, false, QColor(255, 255, 255, 220), Qt::AlignLeft);
        p.end();
        return image;
    });
}

void DemoPictures::actor(const QString &name, const QString &fullName, int seed)
{
    add(name, [=] {
        QImage image(300, 400, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(image.rect(), hue(seed * 11, 60, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(hue(seed * 11 + 5, 90, 110));
        p.drawEllipse(QPointF(150, 150), 70, 80);
        // Reaches down to y = 450 in a picture 400 high, so the lower corners are cut off and
        // shoulders remain.
        p.drawRoundedRect(QRectF(50, 250, 200, 200), 90, 90);
        const QStringList parts = fullName.split(QLatin1Char(' '));
        QString initials;
        // "Jane Doe" gives "JD". Doubled spaces produce empty parts, which add nothing.
        for (const QString &part : parts)
            initials += part.left(1);
        text(p, QRect(0, 110, 300, 80), initials, 48, true, QColor(255, 255, 255, 230), Qt::AlignCenter);
        p.end();
        return image;
    });
}

void DemoPictures::logo(const QString &name, const QString &label, const QColor &color)
{
    add(name, [=] {
        // The alpha channel lets the page show through around the logo, so the name should end in
        // ".png"; JPEG has no transparency. The label is white and needs a dark ground.
        QImage image(480, 160, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(8, 24, 112, 112), 24, 24);
        text(p, QRect(8, 24, 112, 112), label.left(1), 72, true, Qt::white, Qt::AlignCenter);
        text(p, QRect(136, 0, 344, 160), label, 44, true, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
        p.end();
        return image;
    });
}

void DemoPictures::flag(const QString &name, const QList<QColor> &stripes, bool vertical)
{
    add(name, [=] {
        QImage image(120, 80, QImage::Format_RGB32);
        QPainter p(&image);
        const int n = int(stripes.size());
        // The extra pixel covers what integer division loses. Seven upright stripes are 120 / 7 =
        // 17 wide and the last starts at 102; without it, column 119 would stay unpainted. The
        // next stripe paints over any overlap. At least one colour is needed, as nothing else
        // fills the picture.
        for (int i = 0; i < n; ++i) {
            if (vertical)
                p.fillRect(QRect(i * 120 / n, 0, 120 / n + 1, 80), stripes.at(i));
            else
                p.fillRect(QRect(0, i * 80 / n, 120, 80 / n + 1), stripes.at(i));
        }
        p.end();
        return image;
    });
}

void DemoPictures::noImage(const QString &name)
{
    add(name, [=] {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(QColor(40, 40, 46));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 60, 60), 24));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(200, 200), 110, 110);
        // The ends lie on the circle: 110 times the sine of 45 degrees is about 78, hence 200 - 78
        // and 200 + 78.
        p.drawLine(QPointF(122, 278), QPointF(278, 122));
        p.end();
        return image;
    });
}

void DemoPictures::noUser(const QString &name)
{
    add(name, [=] {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(QColor(210, 210, 215));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 158));
        p.drawEllipse(QPointF(150, 115), 55, 55);
        p.drawRoundedRect(QRectF(60, 190, 180, 160), 80, 80);
        p.end();
        return image;
    });
}

} // namespace corvane::demo
