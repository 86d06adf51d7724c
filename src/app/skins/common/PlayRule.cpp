/*
 * Chooses how a list of sources is played and starts it. decide() works out the outcome without
 * opening anything, play() carries it out, and resume() skips the decision and reopens the player
 * from a saved entry. Both ways into the player end in pushPlayer, which needs a navigator and a
 * video engine reachable from the calling widget.
 */
#include "skins/common/PlayRule.h"

#include "core/Navigator.h"
#include "orlo/Orlo.h"
#include "orlo/VideoController.h"
#include "widget/PlayRule.h"

#include <QDebug>

namespace corvane::skins {

bool PlayRule::isExternalType(const QString &type)
{
    return classic::PlayRule::isExternalType(type);
}

PlayRule::Decision PlayRule::decide(const QList<Source> &sources, const Options &options)
{
    Decision decision;
    if (sources.isEmpty())
        return decision;
    const Source &first = sources.first();
    // The first source alone decides this: when its type is external, later sources are ignored
    // and decision.sources stays empty.
    if (options.externalFirstSource && isExternalType(first.type.value_or(QString()))) {
        decision.outcome = Outcome::External;
        decision.external = QUrl(first.url.value_or(QString()));
        return decision;
    }
    // With externalFirstSource off, a first source of type "youtube" can reach this point;
    // dropping it puts the next one at index 0.
    decision.sources = options.dropYoutube ? classic::PlayRule::playList(sources) : sources;
    // The player needs a source at index 0; a list of nothing but external
    // sources after the filter has none.
    decision.outcome = decision.sources.isEmpty() ? Outcome::Nothing : Outcome::Player;
    return decision;
}

PlayRule::Outcome PlayRule::play(QWidget *from, const QList<Source> &sources, const QString &videoId,
    VideoPlayer2::Options playerOptions, const Options &options)
{
    const Decision decision = decide(sources, options);
    switch (decision.outcome) {
    case Outcome::Nothing:
        qInfo() << "Nothing to play";
        return Outcome::Nothing;
    case Outcome::External:
        return classic::PlayRule::openExternally(decision.external, options.logRefusal)
            ? Outcome::External
            : Outcome::ExternalRefused;
    // decide() never returns ExternalRefused; the label is here to cover the whole enum.
    case Outcome::ExternalRefused:
    case Outcome::Player:
        break;
    }
    // A failed push is reported as Nothing, the same as a list with nothing playable.
    return pushPlayer(from, decision.sources, videoId, std::move(playerOptions), false) ? Outcome::Player
                                                                                        : Outcome::Nothing;
}

bool PlayRule::resume(QWidget *from, const ContinueWatchingEntry &entry)
{
    // An entry that has nothing to play is never shown; this guards a stale one.
    if (entry.sources.isEmpty())
        return false;
    // An absent index leaves the player's option at its default, while absent seasons become an
    // empty list. The sources go in as saved, without decide()'s filter.
    VideoPlayer2::Options options;
    options.poster = entry.poster;
    if (entry.episodeIndex)
        options.episode = int(*entry.episodeIndex);
    if (entry.seasonIndex)
        options.season = int(*entry.seasonIndex);
    options.seasons = entry.seasons.value_or(QList<Season>());
    return pushPlayer(from, entry.sources, entry.videoId, std::move(options), true);
}

bool PlayRule::pushPlayer(QWidget *from, const QList<Source> &sources, const QString &videoId,
    VideoPlayer2::Options playerOptions, bool withTransition)
{
    Navigator *navigator = Navigator::of(from);
    engine::Engine *engine = Orlo::engineOf(from);
    // Both are checked before the player is built, so there is nothing to delete on failure.
    if (!navigator || !engine) {
        qWarning() << "The player cannot open here: no navigator or video engine";
        return false;
    }
    navigator->push(new VideoPlayer2(engine, 0, sources, videoId, std::move(playerOptions)),
        withTransition ? Route::Transition::Default : Route::Transition::None);
    return true;
}

} // namespace corvane::skins
