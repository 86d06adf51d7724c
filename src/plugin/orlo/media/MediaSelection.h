#pragma once

#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orlo::media {

enum class MediaType { Video, Audio, Text, Other };

// One stream of the item's stream collection, as the selection sees it.
struct StreamInfo
{
    std::string id;
    MediaType type = MediaType::Other;
    std::string title; // the stream's title tag, may be empty
    std::string language; // as tagged, any ISO 639 form, may be empty
    bool isDefault = false; // the container or playlist marks it for selection
    bool playable = true;
};

struct MediaSelectionOption
{
    std::string streamId;
    std::string displayName;
    std::optional<std::string> language; // ISO 639-1 where one exists
    MediaType mediaType = MediaType::Other;
    bool playable = true;
    bool isDefault = false;
};

// Audible or legible: all audio streams, or all text streams, of the item.
struct MediaSelectionGroup
{
    MediaType mediaType = MediaType::Other;
    std::vector<MediaSelectionOption> options;
};

// Which streams of the item are wanted: every video stream, one audio option
// and at most one text option, each chosen by the app or automatically from
// the preferred languages. Automatic audio takes the first option in a
// preferred language, else the default one, else the first; automatic text
// takes a default option only (preferring a preferred language), since the
// demuxer's wish to show subtitles nobody asked for is not ours.
class MediaSelection
{
public:
    void setStreams(const std::vector<StreamInfo> &streams);
    void clear();

    // Audible first, then legible; a group only when it has options.
    const std::vector<MediaSelectionGroup> &groups() const { return m_groups; }

    bool select(size_t group, size_t option);
    bool selectAutomatically(size_t group);
    // The option in force: the chosen one, or the automatic choice.
    std::optional<size_t> selectedOption(size_t group) const;
    bool isAutomatic(size_t group) const;

    // "" (an empty list) means the system's preferred languages.
    void setPreferredLanguages(MediaType type, const QStringList &languages);

    // The stream ids to ask for, video included.
    std::vector<std::string> wantedStreams() const;

    // ISO 639-1 when the language has one ("fra" -> "fr", "en-US" -> "en"),
    // else the lowercase code as given; empty for none or "und".
    static std::string normalizedLanguage(const std::string &language);
    static QStringList systemLanguages();

private:
    std::optional<size_t> automaticOption(size_t group) const;
    const QStringList &preferred(MediaType type) const;

    std::vector<std::string> m_videoStreams;
    std::vector<MediaSelectionGroup> m_groups;
    std::vector<std::optional<size_t>> m_chosen; // per group; none = automatic
    QStringList m_audioLanguages = systemLanguages();
    QStringList m_textLanguages = systemLanguages();
};

} // namespace orlo::media
