#pragma once

#include "MediaTypes.h"

#include <QtGlobal>

namespace orlo::media {

// The player's last guard, as bookkeeping: an item that should play, waits
// for no data and no seek, and whose position moves on by less than a
// quarter of a second in 3 s stands. The first such stand asks for a
// flushing seek to where it stands; a stand again before the item has
// played on a good second away from there means the item has failed.
//
// The player polls it and does what it answers. Main thread. Times are the
// caller's monotonic milliseconds, so that tests can drive it.
class StandingWatch
{
public:
    enum class Act { Nothing, Rescue, GiveUp };

    static constexpr int pollMs = 250;

    // One poll. `shouldMove` is false while the item is not meant to move
    // (paused, seeking, buffering, ended, in its last millisecond);
    // `waitingForData` while a pause for data has not yet completed: the
    // stand then counts from when it has.
    Act poll(qint64 nowMs, bool shouldMove, Nanoseconds position, bool waitingForData);
    // A new item, or none.
    void reset();

private:
    Nanoseconds m_at = -1;
    qint64 m_sinceMs = 0;
    bool m_rescued = false;
    Nanoseconds m_rescuedAt = 0;
};

} // namespace orlo::media
