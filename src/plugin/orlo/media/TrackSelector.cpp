#include "TrackSelector.h"

#include "MasterPlaylist.h"
#include "SubtitleRenderer.h"

#include <QString>
#include <algorithm>
#include <gst/gst.h>
#include <iterator>

namespace orlo::media {

namespace {

MediaType mediaTypeOf(GstStreamType type)
{
    if (type & GST_STREAM_TYPE_VIDEO)
        return MediaType::Video;
    if (type & GST_STREAM_TYPE_AUDIO)
        return MediaType::Audio;
    if (type & GST_STREAM_TYPE_TEXT)
        return MediaType::Text;
    return MediaType::Other;
}

std::string tagText(const GstTagList *tags, const char *tag)
{
    gchar *value = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &value) || !value)
        return {};
    std::string text(value);
    g_free(value);
    return text;
}

} // namespace

TrackSelector::~TrackSelector()
{
    clear();
}

void TrackSelector::clear()
{
    if (m_collection)
        gst_object_unref(m_collection);
    m_collection = nullptr;
    m_selection.clear();
    m_requestedStreams.clear();
    m_selectedStreams.clear();
    m_streamsSelected = false;
}

void TrackSelector::setCollection(GstMessage *message)
{
    GstStreamCollection *collection = nullptr;
    gst_message_parse_stream_collection(message, &collection);
    if (!collection)
        return;
    if (m_collection)
        gst_object_unref(m_collection);
    m_collection = collection;
}

bool TrackSelector::collectionHasMedia() const
{
    if (!m_collection)
        return false;
    for (guint i = 0; i < gst_stream_collection_get_size(m_collection); ++i) {
        const MediaType type
            = mediaTypeOf(gst_stream_get_stream_type(gst_stream_collection_get_stream(m_collection, i)));
        if (type == MediaType::Video || type == MediaType::Audio)
            return true;
    }
    return false;
}

void TrackSelector::refresh(const MasterPlaylist &master)
{
    if (!m_collection)
        return;
    std::vector<StreamInfo> streams;
    for (guint i = 0; i < gst_stream_collection_get_size(m_collection); ++i) {
        GstStream *stream = gst_stream_collection_get_stream(m_collection, i);
        StreamInfo info;
        const gchar *id = gst_stream_get_stream_id(stream);
        info.id = id ? id : "";
        info.type = mediaTypeOf(gst_stream_get_stream_type(stream));
        GstTagList *tags = gst_stream_get_tags(stream);
        info.title = tagText(tags, GST_TAG_TITLE);
        info.language = tagText(tags, GST_TAG_LANGUAGE_CODE);
        if (tags)
            gst_tag_list_unref(tags);
        info.isDefault = gst_stream_get_stream_flags(stream) & GST_STREAM_FLAG_SELECT;
        // hlsdemux2 names a rendition's stream "<type>-<NAME>"; the playlist's NAME is its title.
        if (info.title.empty()) {
            const QString streamId = QString::fromStdString(info.id);
            for (const MasterPlaylist::Rendition &rendition : master.renditions()) {
                if (!rendition.name.isEmpty() && streamId.endsWith(QLatin1Char('-') + rendition.name)) {
                    info.title = rendition.name.toStdString();
                    break;
                }
            }
        }
        streams.push_back(std::move(info));
    }
    m_selection.setStreams(streams);
}

void TrackSelector::setSelected(GstMessage *message)
{
    std::vector<std::string> selected;
    for (guint i = 0; i < gst_message_streams_selected_get_size(message); ++i) {
        if (GstStream *stream = gst_message_streams_selected_get_stream(message, i)) {
            if (const gchar *streamId = gst_stream_get_stream_id(stream))
                selected.emplace_back(streamId);
            gst_object_unref(stream);
        }
    }
    std::sort(selected.begin(), selected.end());
    m_selectedStreams = std::move(selected);
    m_streamsSelected = true;
}

void TrackSelector::apply(
    bool steady, SubtitleRenderer &subtitles, const std::function<void(GstEvent *, bool)> &send)
{
    std::vector<std::string> textStreams;
    for (const MediaSelectionGroup &group : m_selection.groups()) {
        if (group.mediaType == MediaType::Text) {
            for (const MediaSelectionOption &option : group.options)
                textStreams.push_back(option.streamId);
        }
    }
    auto isText = [&](const std::string &id) {
        return std::find(textStreams.begin(), textStreams.end(), id) != textStreams.end();
    };
    const std::vector<std::string> chosen = m_selection.wantedStreams();
    std::string chosenText;
    for (const std::string &id : chosen) {
        if (isText(id))
            chosenText = id;
    }
    subtitles.show(chosenText);
    // Only once playbin3 has made its own choice (which may include a text
    // stream nobody asked for), and only when ours differs from it.
    if (!m_streamsSelected)
        return;
    const std::vector<std::string> &current
        = m_requestedStreams.empty() ? m_selectedStreams : m_requestedStreams;
    // A text stream in the pipeline stays there until another one replaces
    // it: with GStreamer 1.22, a text stream switched off and on again made
    // playsink block its audio and video pads to add a text chain that never
    // got data, so playback froze and no cue ever showed. Subtitles that
    // nobody chose are simply not drawn; their cues are kept, so a stream
    // chosen later shows its current cue at once.
    //
    // Until the item plays steadily, the audio and video part stays as it
    // is. Before preroll the decoding bin is still attaching streams to its
    // outputs on streaming threads, and an audio switch then was seen to meet
    // a stream it was letting go (a GST_IS_STREAM assertion), after which the
    // item never became ready; a switch while paused, or while a seek's
    // flush settled, left the new stream without data. The audio choice
    // follows once it plays.
    std::vector<std::string> wanted;
    for (const std::string &id : current) {
        if (isText(id) ? chosenText.empty() : !steady)
            wanted.push_back(id);
    }
    for (const std::string &id : chosen) {
        if (isText(id) || steady)
            wanted.push_back(id);
    }
    std::sort(wanted.begin(), wanted.end());
    if (wanted.empty() || wanted == current)
        return;
    auto audioAndVideo = [&](const std::vector<std::string> &ids) {
        std::vector<std::string> kept;
        std::copy_if(ids.begin(), ids.end(), std::back_inserter(kept),
            [&](const std::string &id) { return !isText(id); });
        return kept;
    };
    const bool switchesAudioOrVideo = audioAndVideo(wanted) != audioAndVideo(current);
    m_requestedStreams = wanted;
    // Every stream wanted is listed: one left out is switched off.
    GList *list = nullptr;
    for (const std::string &id : wanted)
        list = g_list_append(list, g_strdup(id.c_str()));
    send(gst_event_new_select_streams(list), switchesAudioOrVideo);
    g_list_free_full(list, g_free);
}

} // namespace orlo::media
