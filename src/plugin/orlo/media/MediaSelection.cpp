/*
 * Sorts an item's streams into groups of options and works out which stream ids should play.
 * setStreams() rebuilds the groups and keeps m_chosen at one entry per group, which select() and
 * selectAutomatically() then write. An automatic choice is never stored: selectedOption() works it
 * out at each call, so new preferred languages count from the next wantedStreams() on. Stream tags
 * and preferred languages both pass through normalizedLanguage(), which is what lets them be
 * compared as plain strings.
 */
#include "MediaSelection.h"

#include <QLocale>
#include <QRegularExpression>

namespace orlo::media {

std::string MediaSelection::normalizedLanguage(const std::string &language)
{
    // Cut at the region first, then trim: "en -US" is English, not "en ".
    QString code = QString::fromStdString(language).toLower();
    const qsizetype dash = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (dash >= 0)
        code.truncate(dash);
    code = code.trimmed();
    if (code.isEmpty() || code == QLatin1String("und"))
        return {};
    // Two- and three-letter codes meet here: "ger", "deu" and "de" all come out as "de". A code Qt
    // does not know, or one without a two-letter form, falls through and is returned as it stands,
    // in lower case.
    const QLocale::Language parsed = QLocale::codeToLanguage(code, QLocale::AnyLanguageCode);
    if (parsed != QLocale::AnyLanguage && parsed != QLocale::C) {
        const QString part1 = QLocale::languageToCode(parsed, QLocale::ISO639Part1);
        if (!part1.isEmpty())
            return part1.toStdString();
    }
    return code.toStdString();
}

QStringList MediaSelection::systemLanguages()
{
    // The user's own list: the default locale is the program's (it sets
    // English for its texts whatever the system's language is).
    return QLocale::system().uiLanguages();
}

void MediaSelection::clear()
{
    m_videoStreams.clear();
    m_groups.clear();
    m_chosen.clear();
}

void MediaSelection::setStreams(const std::vector<StreamInfo> &streams)
{
    // The same streams again, perhaps with more tags: the app's choices stay.
    std::vector<std::string> before;
    for (const MediaSelectionGroup &group : m_groups) {
        for (const MediaSelectionOption &option : group.options)
            before.push_back(option.streamId);
    }
    std::vector<std::string> after;
    for (const StreamInfo &stream : streams) {
        if (stream.type == MediaType::Audio || stream.type == MediaType::Text)
            after.push_back(stream.id);
    }
    // Copied now because clear() empties m_chosen.
    const std::vector<std::optional<size_t>> chosen = m_chosen;
    const bool same = !before.empty() && before == after;
    clear();
    MediaSelectionGroup audible { MediaType::Audio, {} };
    MediaSelectionGroup legible { MediaType::Text, {} };
    for (const StreamInfo &stream : streams) {
        if (stream.type == MediaType::Video) {
            m_videoStreams.push_back(stream.id);
            continue;
        }
        MediaSelectionGroup *group = stream.type == MediaType::Audio ? &audible
            : stream.type == MediaType::Text                         ? &legible
                                                                     : nullptr;
        if (!group)
            continue;
        MediaSelectionOption option;
        option.streamId = stream.id;
        // The number counts within the group, titled options included: an untitled third audio
        // stream is "Track 3" even when the first two have titles.
        option.displayName
            = !stream.title.empty() ? stream.title : "Track " + std::to_string(group->options.size() + 1);
        const std::string language = normalizedLanguage(stream.language);
        if (!language.empty())
            option.language = language;
        option.mediaType = stream.type;
        option.playable = stream.playable;
        option.isDefault = stream.isDefault;
        group->options.push_back(std::move(option));
    }
    // Empty groups are dropped, so an index is no fixed type: without audio, group 0 is the text
    // group.
    for (MediaSelectionGroup *group : { &audible, &legible }) {
        if (!group->options.empty())
            m_groups.push_back(std::move(*group));
    }
    m_chosen.assign(m_groups.size(), std::nullopt);
    // Equal ids do not prove equal types, so the sizes are compared too; m_chosen must keep one
    // entry per group.
    if (same && chosen.size() == m_chosen.size())
        m_chosen = chosen;
}

bool MediaSelection::select(size_t group, size_t option)
{
    // The group is checked before it is indexed. A refused call leaves the earlier choice in
    // force.
    if (group >= m_groups.size() || option >= m_groups[group].options.size()
        || !m_groups[group].options[option].playable)
        return false;
    m_chosen[group] = option;
    return true;
}

bool MediaSelection::selectAutomatically(size_t group)
{
    if (group >= m_groups.size())
        return false;
    m_chosen[group].reset();
    return true;
}

bool MediaSelection::isAutomatic(size_t group) const
{
    // A group out of range is not automatic either.
    return group < m_chosen.size() && !m_chosen[group];
}

std::optional<size_t> MediaSelection::selectedOption(size_t group) const
{
    if (group >= m_groups.size())
        return std::nullopt;
    // The check against m_groups covers m_chosen too, as both have the same length.
    return m_chosen[group] ? m_chosen[group] : automaticOption(group);
}

// An empty list is replaced by the system's languages as they are now; later changes to those are
// not picked up.
void MediaSelection::setPreferredLanguages(MediaType type, const QStringList &languages)
{
    (type == MediaType::Text ? m_textLanguages : m_audioLanguages)
        = languages.isEmpty() ? systemLanguages() : languages;
}

const QStringList &MediaSelection::preferred(MediaType type) const
{
    return type == MediaType::Text ? m_textLanguages : m_audioLanguages;
}

std::optional<size_t> MediaSelection::automaticOption(size_t group) const
{
    // The caller must have checked the index.
    const MediaSelectionGroup &g = m_groups[group];
    const bool text = g.mediaType == MediaType::Text;
    // Languages are the outer loop, so their order beats the order of the streams: with "fr, en"
    // wanted and options en, fr, the answer is 1.
    for (const QString &wanted : preferred(g.mediaType)) {
        const std::string language = normalizedLanguage(wanted.toStdString());
        if (language.empty())
            continue;
        for (size_t i = 0; i < g.options.size(); ++i) {
            const MediaSelectionOption &option = g.options[i];
            // An option without a language equals no wanted one.
            if (option.playable && option.language == language && (!text || option.isDefault))
                return i;
        }
    }
    for (size_t i = 0; i < g.options.size(); ++i) {
        if (g.options[i].playable && g.options[i].isDefault)
            return i;
    }
    if (text)
        return std::nullopt;
    for (size_t i = 0; i < g.options.size(); ++i) {
        if (g.options[i].playable)
            return i;
    }
    return std::nullopt;
}

std::vector<std::string> MediaSelection::wantedStreams() const
{
    std::vector<std::string> wanted = m_videoStreams;
    for (size_t group = 0; group < m_groups.size(); ++group) {
        // A text group with no choice and no default adds nothing.
        if (const auto option = selectedOption(group))
            wanted.push_back(m_groups[group].options[*option].streamId);
    }
    return wanted;
}

} // namespace orlo::media
