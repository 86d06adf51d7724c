#pragma once

#include "toolkit/SubtitleParser.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace corvane {

// Fetches an external subtitle file and parses it into cues for the player's
// subtitle layer. Only the newest request may deliver: an answer for an older
// one, or one that arrives after `cancel`, is dropped. The text is decoded and
// parsed on a worker thread, so a large file never stalls the screen.
//
// Thread use: every method and every callback runs on the thread the
// downloader lives on; the worker touches only the bytes it was handed.
class SubtitleDownloader : public QObject
{
public:
    using Callback = std::function<void(QList<SubtitleParser::Cue>)>;

    // No real subtitle file comes near this; a larger one is not read.
    static constexpr qint64 maxBytes = 8 * 1024 * 1024;

    explicit SubtitleDownloader(QObject *parent = nullptr);
    ~SubtitleDownloader() override;

    // Starts fetching `address`; `done` gets its cues once parsed. Returns
    // false, and fetches nothing, for an empty or malformed address. A failed
    // download (no answer, an error status, a file over the size cap) is one
    // console line and no callback.
    bool fetch(const QString &address, Callback done);
    // Drops whatever is on its way.
    void cancel();

    // SubRip for an address ending in ".srt" (exactly), WebVTT otherwise.
    static SubtitleParser::Format formatFor(const QString &address);

private:
    void parse(int request, const QByteArray &bytes, const QByteArray &contentType,
        SubtitleParser::Format format, Callback done);

    int m_request = 0;
};

} // namespace corvane
