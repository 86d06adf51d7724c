#pragma once

#include "model/ContinueWatchingEntry.h"
#include "model/Source.h"
#include "ui/player/VideoPlayer2.h"

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

namespace corvane::skins {

// What Play does with a title's or a channel's sources: a first source of an
// external type opens in the system's URL opener, anything else plays in the
// player from index 0. Each detail screen's rule is a value of Options; the
// core (types, the player's list, the URL opener and its console line) is the
// classic screens' rule.
class PlayRule
{
public:
    struct Options
    {
        // "youtube" and "embed" first sources go to the URL opener.
        bool externalFirstSource = true;
        // The player never gets "youtube" sources.
        bool dropYoutube = true;
        // A refused external address writes "Could not launch " and the
        // address without what may carry a token.
        bool logRefusal = false;
    };

    enum class Outcome {
        Nothing, // no source to play or open
        External, // handed to the URL opener
        ExternalRefused, // the URL opener would not open it
        Player, // the player was pushed
    };

    // What Play would do, without doing it: the outcome (Player or External or
    // Nothing), the external address, and the sources the player gets.
    struct Decision
    {
        Outcome outcome = Outcome::Nothing;
        QUrl external;
        QList<Source> sources;
    };
    static Decision decide(const QList<Source> &sources, const Options &options);

    static bool isExternalType(const QString &type);

    // Plays `sources` from `from`'s navigator: the player is pushed without a
    // transition. Nothing is opened for a list with nothing playable.
    static Outcome play(QWidget *from, const QList<Source> &sources, const QString &videoId,
        VideoPlayer2::Options playerOptions, const Options &options);

    // Reopens the player for a continue-watching entry, with the default
    // transition; the player resumes at the position saved for its first source.
    static bool resume(QWidget *from, const ContinueWatchingEntry &entry);

private:
    static bool pushPlayer(QWidget *from, const QList<Source> &sources, const QString &videoId,
        VideoPlayer2::Options playerOptions, bool withTransition);
};

} // namespace corvane::skins
