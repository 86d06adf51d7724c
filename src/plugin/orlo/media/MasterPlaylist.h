#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace orlo::media {

// What an HLS master playlist says about its variants and renditions: the
// adaptive demuxer keeps the resolutions and rendition names to itself, and
// both the resolution cap and the track names need them.
class MasterPlaylist
{
public:
    struct Variant
    {
        uint64_t bandwidth = 0;
        QSize resolution; // invalid when the playlist gives none
    };

    struct Rendition
    {
        QString type; // "AUDIO", "SUBTITLES", "CLOSED-CAPTIONS", "VIDEO"
        QString groupId;
        QString name;
        QString language;
        bool isDefault = false;
    };

    // Empty when the text is not a master playlist.
    static MasterPlaylist parse(const QByteArray &text);

    bool isEmpty() const { return m_variants.empty() && m_renditions.empty(); }
    const std::vector<Variant> &variants() const { return m_variants; }
    const std::vector<Rendition> &renditions() const { return m_renditions; }

    // The bit rate that keeps the choice within width x height: the highest
    // BANDWIDTH of a variant that fits, or the lowest variant's when none
    // fits. None when there is no limit (0 x 0) or no variant says its size.
    std::optional<uint64_t> bitrateCapFor(double maxWidth, double maxHeight) const;

private:
    std::vector<Variant> m_variants;
    std::vector<Rendition> m_renditions;
};

} // namespace orlo::media
