#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace orlo::media {

// Whether the element is an adaptive demuxer (HLS and the like).
bool isAdaptiveDemuxer(GstElement *element);

// An audio output (an audio base sink: the sound server's, ALSA's...) found
// in `element` or anywhere inside it writes its sound by the pipeline's
// clock and never reads its own device clock while it plays (see
// MediaItem::build), and gets a new stream at a flush once its stream's
// time has run away. Any thread; before the element starts.
void keepAudioOffItsOwnClock(GstElement *element);

// What a MediaItem hooks into the pipeline GStreamer builds for it: the
// elements it adjusts as they are added (the source and decoding bins, the
// adaptive demuxer and the parsers inside it, type finders, video decoders),
// the probes that watch or mend the data on its way, and the text sink's
// cues. Each runs on whichever GStreamer thread calls it, with the item as
// its user data.
struct MediaItemCallbacks
{
    static GstFlowReturn onTextSample(GstAppSink *sink, gpointer data);
    static GstPadProbeReturn onManifestData(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn onSegmentText(GstPad *, GstPadProbeInfo *info, gpointer);
    static GstPadProbeReturn onDecoderCaps(GstPad *pad, GstPadProbeInfo *info, gpointer);
    static void onDeepElementAdded(GstBin *, GstBin *bin, GstElement *element, gpointer data);
    static void onHaveTypeStarting(GstElement *typefind, guint, GstCaps *, gpointer data);
    static void onHaveTypeDone(GstElement *, guint, GstCaps *, gpointer data);
    static void onSourcePadAdded(GstElement *, GstPad *pad, gpointer data);
    static void onDemuxerPadAdded(GstElement *, GstPad *pad, gpointer data);
    static void onDemuxerStreamParsed(GstElement *, GstPad *pad, gpointer data);
    static GstPadProbeReturn onDemuxerStreamInput(GstPad *, GstPadProbeInfo *, gpointer data);
    static GstPadProbeReturn onDemuxedData(GstPad *pad, GstPadProbeInfo *info, gpointer data);
};

} // namespace orlo::media
