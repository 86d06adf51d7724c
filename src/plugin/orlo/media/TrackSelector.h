#pragma once

#include "MediaSelection.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _GstEvent GstEvent;
typedef struct _GstMessage GstMessage;
typedef struct _GstStreamCollection GstStreamCollection;

namespace orlo::media {

class MasterPlaylist;
class SubtitleRenderer;

// The current item's tracks: playbin3's stream collection read into the
// audible and legible groups of a MediaSelection, and the streams asked of
// playbin3 so that what plays is what the selection wants.
//
// Threads: main thread only. The collection and playbin3's own choice come
// from bus messages that the player drains there.
class TrackSelector
{
public:
    TrackSelector() = default;
    ~TrackSelector();
    TrackSelector(const TrackSelector &) = delete;
    TrackSelector &operator=(const TrackSelector &) = delete;

    MediaSelection &selection() { return m_selection; }
    const MediaSelection &selection() const { return m_selection; }

    // A STREAM_COLLECTION message: the item's streams (kept until clear()).
    void setCollection(GstMessage *message);
    bool hasCollection() const { return m_collection != nullptr; }
    // Whether the collection holds an audio or a video stream.
    bool collectionHasMedia() const;
    // Reads the streams' tags again (a demuxer may tag its streams after
    // posting the collection) and rebuilds the groups; rendition names come
    // from the master playlist.
    void refresh(const MasterPlaylist &master);
    // A STREAMS_SELECTED message: what playbin3 has selected.
    void setSelected(GstMessage *message);

    // Asks playbin3 for the wanted streams when they differ from what it has
    // or was last asked for, and shows the chosen text stream's cues.
    // `steady`: the item plays, with no seek under way; the audio and video
    // streams switch only then. `send` takes the switch to make (a
    // select-streams event) and whether it changes the audio or video.
    void apply(bool steady, SubtitleRenderer &subtitles, const std::function<void(GstEvent *, bool)> &send);

    // The item is gone; preferred languages are kept.
    void clear();

private:
    MediaSelection m_selection;
    GstStreamCollection *m_collection = nullptr;
    std::vector<std::string> m_requestedStreams; // sorted
    std::vector<std::string> m_selectedStreams; // sorted, as playbin3 last reported
    bool m_streamsSelected = false;
};

} // namespace orlo::media
