/*
 * Turns an icon's name into a glyph drawn as text from one of two fonts. A name takes two lookups,
 * familyOf() for the font and codePoint() for the character, and both split on the same prefix, so
 * they have to change together. paint() joins the two results, pixmap() paints onto a clear
 * picture, and icon() wraps that picture and keeps it. Fonts load at the first call that needs a
 * family name, so no set-up call is required, but the application object must exist by then. The
 * icon cache is shared by all callers without a lock, so icon() belongs on the GUI thread.
 */
#include "toolkit/IconFont.h"

#include <QCache>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

const char materialPath[]
    = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
const char fontAwesomePath[] = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

struct Glyph
{
    const char *name;
    char32_t codePoint;
};

// The icons the screens draw; each is checked against the font's own names by the tests.
constexpr Glyph materialGlyphs[] = {
    { "access_time", 0xe192 },
    { "account_circle", 0xe853 },
    { "add", 0xe145 },
    { "add_circle_outline", 0xe148 },
    { "apps", 0xe5c3 },
    { "arrow_back", 0xe5c4 },
    { "arrow_back_ios", 0xe5e0 },
    { "arrow_drop_down", 0xe5c5 },
    { "arrow_forward", 0xe5c8 },
    { "arrow_forward_ios", 0xe5e1 },
    { "arrow_upward", 0xe5d8 },
    { "audiotrack", 0xe3a1 },
    { "bookmark_border", 0xe867 },
    { "cancel", 0xe5c9 },
    { "category", 0xe574 },
    { "check", 0xe5ca },
    { "check_circle", 0xe86c },
    { "chevron_left", 0xe5cb },
    { "chevron_right", 0xe5cc },
    { "close", 0xe5cd },
    { "closed_caption", 0xe01c },
    { "comment", 0xe0b9 },
    { "directions_off", 0xf10f },
    { "edit", 0xe3c9 },
    { "email", 0xe0be },
    { "error", 0xe000 },
    { "error_outline", 0xe001 },
    { "exit_to_app", 0xe879 },
    { "fast_forward", 0xe01f },
    { "fast_rewind", 0xe020 },
    { "favorite", 0xe87d },
    { "favorite_border", 0xe87e },
    { "file_download", 0xe2c4 },
    { "flag", 0xe153 },
    { "forward_10", 0xe056 },
    { "fullscreen", 0xe5d0 },
    { "fullscreen_exit", 0xe5d1 },
    { "hd", 0xe052 },
    { "help_outline", 0xe8fd },
    { "high_quality", 0xe024 },
    { "history", 0xe889 },
    { "home", 0xe88a },
    { "info", 0xe88e },
    { "info_outline", 0xe88f },
    { "keyboard_arrow_down", 0xe313 },
    { "keyboard_arrow_left", 0xe314 },
    { "keyboard_arrow_right", 0xe315 },
    { "keyboard_arrow_up", 0xe316 },
    { "label", 0xe892 },
    { "language", 0xe894 },
    { "live_tv", 0xe639 },
    { "local_offer", 0xe54e },
    { "lock", 0xe897 },
    { "lock_outline", 0xe899 },
    { "mail_outline", 0xe0e1 },
    { "menu", 0xe5d2 },
    { "message", 0xe0c9 },
    { "more_vert", 0xe5d4 },
    { "movie", 0xe02c },
    { "notifications", 0xe7f4 },
    { "pause", 0xe034 },
    { "person", 0xe7fd },
    { "person_outline", 0xe7ff },
    { "play_arrow", 0xe037 },
    { "play_circle_outline", 0xe039 },
    { "playlist_play", 0xe05f },
    { "radio_button_checked", 0xe837 },
    { "radio_button_unchecked", 0xe836 },
    { "rate_review", 0xe560 },
    { "refresh", 0xe5d5 },
    { "remove", 0xe15b },
    { "replay", 0xe042 },
    { "replay_10", 0xe059 },
    { "schedule", 0xe8b5 },
    { "search", 0xe8b6 },
    { "send", 0xe163 },
    { "settings", 0xe8b8 },
    { "share", 0xe80d },
    { "skip_next", 0xe044 },
    { "skip_previous", 0xe045 },
    { "slow_motion_video", 0xe068 },
    { "speed", 0xe9e4 },
    { "star", 0xe838 },
    { "star_border", 0xe83a },
    { "star_half", 0xe839 },
    { "subscriptions", 0xe064 },
    { "subtitles", 0xe048 },
    { "thumb_down", 0xe8db },
    { "thumb_up", 0xe8dc },
    { "translate", 0xe8e2 },
    { "tv", 0xe333 },
    { "visibility", 0xe8f4 },
    { "vpn_key", 0xe0da },
    { "volume_off", 0xe04f },
    { "volume_up", 0xe050 },
    { "warning", 0xe002 },
};

// Names are stored without the prefix: codePoint() strips it before searching and names() puts it
// back. Both tables may hold the same name, as "lock" is 0xe897 above and 0xf023 here, so the
// prefix alone decides which is drawn.
constexpr Glyph fontAwesomeGlyphs[] = {
    { "arrow-left", 0xf060 },
    { "bell", 0xf0f3 },
    { "bookmark-o", 0xf097 },
    { "bullhorn", 0xf0a1 },
    { "calendar", 0xf073 },
    { "check-circle", 0xf058 },
    { "chevron-left", 0xf053 },
    { "chevron-right", 0xf054 },
    { "clock-o", 0xf017 },
    { "cog", 0xf013 },
    { "comment", 0xf075 },
    { "comments", 0xf086 },
    { "download", 0xf019 },
    { "envelope", 0xf0e0 },
    { "exclamation-circle", 0xf06a },
    { "film", 0xf008 },
    { "flag", 0xf024 },
    { "globe", 0xf0ac },
    { "heart", 0xf004 },
    { "imdb", 0xf2d8 },
    { "info-circle", 0xf05a },
    { "key", 0xf084 },
    { "lock", 0xf023 },
    { "play", 0xf04b },
    { "play-circle", 0xf144 },
    { "plus", 0xf067 },
    { "refresh", 0xf021 },
    { "search", 0xf002 },
    { "share", 0xf064 },
    { "sign-out", 0xf08b },
    { "star", 0xf005 },
    { "star-half", 0xf089 },
    { "star-half-o", 0xf123 },
    { "star-o", 0xf006 },
    { "tag", 0xf02b },
    { "tags", 0xf02c },
    { "television", 0xf26c },
    { "th", 0xf00a },
    { "thumbs-up", 0xf164 },
    { "times", 0xf00d },
    { "user", 0xf007 },
    { "youtube", 0xf167 },
    { "youtube-play", 0xf16a },
};

const QString fontAwesomePrefix = QStringLiteral("fa:");

// Family names as the font database reports them; an empty one marks a font that did not load.
struct LoadedFonts
{
    QString material;
    QString fontAwesome;
};

// The family name comes from the font file itself, so nothing here depends on how an installed
// version spells it.
QString loadFamily(const char *path)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    if (id < 0) {
        qWarning("Icon font could not be loaded: %s", path);
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// A failed load is kept like a good one: it warns once, and a font installed later is found only
// after a restart.
const LoadedFonts &loadedFonts()
{
    // Loaded once for the life of the program; never changed afterwards.
    static const LoadedFonts fonts { loadFamily(materialPath), loadFamily(fontAwesomePath) };
    return fonts;
}

template <size_t N> char32_t lookup(const Glyph (&table)[N], const QString &name)
{
    // Characters outside Latin-1 become a question mark, which no table name contains, so such a
    // name is simply not found. The comparison is case-sensitive.
    const QByteArray key = name.toLatin1();
    const auto found = std::find_if(
        std::begin(table), std::end(table), [&key](const Glyph &glyph) { return key == glyph.name; });
    // Zero can stand for "not found" because no row uses it. The scan is linear, so the order of
    // the rows does not matter.
    return found == std::end(table) ? 0 : found->codePoint;
}

} // namespace

// False as soon as one font is missing, though icons of the other can still be drawn.
bool IconFont::ensureLoaded()
{
    const LoadedFonts &fonts = loadedFonts();
    return !fonts.material.isEmpty() && !fonts.fontAwesome.isEmpty();
}

QString IconFont::familyName(Family family)
{
    const LoadedFonts &fonts = loadedFonts();
    return family == Family::Material ? fonts.material : fonts.fontAwesome;
}

QFont IconFont::font(Family family, qreal pixelSize)
{
    QFont font(familyName(family));
    // Qt takes whole pixel sizes and rejects zero or less: 19.6 becomes 20, and 0.4 rounds to 0
    // and is raised to 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Looks at the prefix only: an unknown name still gets a family, and codePoint() is what tells
// that it is unknown.
IconFont::Family IconFont::familyOf(const QString &name)
{
    return name.startsWith(fontAwesomePrefix) ? Family::FontAwesome : Family::Material;
}

char32_t IconFont::codePoint(const QString &name)
{
    // "fa:lock" is searched as "lock" in the second table and gives 0xf023; plain "lock" gives
    // 0xe897.
    if (name.startsWith(fontAwesomePrefix))
        return lookup(fontAwesomeGlyphs, name.mid(fontAwesomePrefix.size()));
    return lookup(materialGlyphs, name);
}

// Each name comes back in the form codePoint() and paint() accept, prefix included.
QStringList IconFont::names(Family family)
{
    QStringList result;
    if (family == Family::Material) {
        for (const Glyph &glyph : materialGlyphs)
            result << QString::fromLatin1(glyph.name);
    } else {
        for (const Glyph &glyph : fontAwesomeGlyphs)
            result << fontAwesomePrefix + QString::fromLatin1(glyph.name);
    }
    return result;
}

void IconFont::paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    // A 30 x 20 rect gives a 20-pixel glyph, centred across the width.
    paint(painter, rect, name, color, std::min(rect.width(), rect.height()));
}

void IconFont::paint(
    QPainter &painter, const QRectF &rect, const QString &name, const QColor &color, qreal size)
{
    const char32_t code = codePoint(name);
    // The size is tested here because font() would raise zero or less to one pixel and leave a
    // speck.
    if (code == 0 || size <= 0)
        return;
    // The caller's font, pen and render hints come back with restore().
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(familyOf(name), size));
    painter.setPen(color);
    // The count of 1 is needed: the code point is a single value with no terminating zero after
    // it.
    painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    painter.restore();
}

QPixmap IconFont::pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio)
{
    // The size is in logical pixels: 24 at a ratio of 2 allocates 48 x 48 device pixels, while
    // painting below still uses 0 to 24.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, so it is cleared before the glyph goes on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon IconFont::icon(const QString &name, const QColor &color, int size)
{
    // A button draws its icon's picture scaled to its own icon size, and Qt
    // keeps that scaled copy in the application's pixmap cache under the
    // picture's identity. One picture per icon, kept here, makes a screen
    // opened again find those copies instead of adding its own. The screens
    // use a few dozen icons; the bound only guards against a caller that
    // makes many.
    static QCache<QString, QIcon> icons(256);
    // The colour is written in hex with its alpha, so two opacities of one colour stay separate:
    // opaque red "star" at 64 is "star/ffff0000/64".
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(color.rgba(), 0, 16).arg(size);
    if (const QIcon *icon = icons.object(key))
        return *icon;
    const QIcon icon(pixmap(name, size, color));
    // The cache owns this copy and deletes it on eviction. Callers hold their own QIcon sharing
    // the same picture, so theirs stays valid. Each entry costs 1 by default, which makes the
    // bound a number of icons.
    icons.insert(key, new QIcon(icon));
    return icon;
}

} // namespace corvane
