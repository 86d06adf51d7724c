/*
 * Turns a poster or a channel into a detail screen: it picks the factory in the skin's values,
 * lets it build the screen and pushes that on the navigator found from the calling widget.
 */
#include "skins/common/DetailOpener.h"

#include "core/Navigator.h"
#include "skins/common/SkinValues.h"

#include <QDebug>

namespace corvane::skins {

namespace {

// Takes over `screen`: the navigator receives it, or it is deleted here when there is no
// navigator. A null screen is refused too, and deleting null does nothing.
bool pushScreen(QWidget *from, QWidget *screen)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator || !screen) {
        delete screen;
        return false;
    }
    navigator->push(screen, Route::Transition::None);
    return true;
}

} // namespace

bool DetailOpener::openPoster(
    QWidget *from, const SkinValues &values, const QColor &color, const Poster &poster)
{
    if (poster.isSerie()) {
        if (!values.screens.serieDetail) {
            qInfo() << "No series detail in this skin yet";
            return false;
        }
        // The screen is built before the navigator is looked up, so the factory runs even when
        // nothing gets pushed.
        return pushScreen(from, values.screens.serieDetail(color, poster));
    }
    if (!values.screens.movieDetail) {
        qInfo() << "No movie detail in this skin yet";
        return false;
    }
    return pushScreen(from, values.screens.movieDetail(poster));
}

bool DetailOpener::openChannel(QWidget *from, const SkinValues &values, const Channel &channel)
{
    if (!values.screens.channelDetail) {
        qInfo() << "No channel detail in this skin yet";
        return false;
    }
    return pushScreen(from, values.screens.channelDetail(channel));
}

} // namespace corvane::skins
