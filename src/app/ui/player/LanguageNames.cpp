/*
 * Looks up the English name of a language code in a fixed table, ignoring the case of the code. A
 * code outside the table gives no value instead of a placeholder, so the caller chooses what to
 * display.
 */
#include "LanguageNames.h"

#include <QHash>

namespace corvane {

namespace {

// Two-letter language codes the menus name in English.
const QHash<QString, QString> &names()
{
    // The table is built on the first call and then shared by later ones. Keys must be lower case,
    // because the lookup lowers the code first and an upper-case key would never match.
    static const QHash<QString, QString> table {
        { "en", "English" },
        { "fr", "French" },
        { "es", "Spanish" },
        { "de", "German" },
        { "it", "Italian" },
        { "pt", "Portuguese" },
        { "ru", "Russian" },
        { "ja", "Japanese" },
        { "zh", "Chinese" },
        { "ko", "Korean" },
        { "ar", "Arabic" },
        { "hi", "Hindi" },
        { "bn", "Bengali" },
        { "pa", "Punjabi" },
        { "mr", "Marathi" },
        { "te", "Telugu" },
        { "ta", "Tamil" },
        { "tr", "Turkish" },
        { "vi", "Vietnamese" },
        { "id", "Indonesian" },
        { "th", "Thai" },
        { "pl", "Polish" },
        { "nl", "Dutch" },
        { "sv", "Swedish" },
        { "no", "Norwegian" },
        { "fi", "Finnish" },
        { "da", "Danish" },
        { "cs", "Czech" },
        { "ro", "Romanian" },
        { "hu", "Hungarian" },
        { "el", "Greek" },
        { "he", "Hebrew" },
        { "uk", "Ukrainian" },
        { "fa", "Persian" },
        { "ms", "Malay" },
        { "ur", "Urdu" },
        { "sr", "Serbian" },
        { "hr", "Croatian" },
        { "sk", "Slovak" },
        { "sl", "Slovenian" },
        { "bg", "Bulgarian" },
        { "lt", "Lithuanian" },
        { "lv", "Latvian" },
        { "et", "Estonian" },
        { "is", "Icelandic" },
        { "mt", "Maltese" },
        { "ga", "Irish" },
        { "cy", "Welsh" },
        { "sq", "Albanian" },
        { "mk", "Macedonian" },
        { "bs", "Bosnian" },
        { "sw", "Swahili" },
        { "af", "Afrikaans" },
        { "zu", "Zulu" },
    };
    return table;
}

} // namespace

std::optional<QString> LanguageNames::nameOf(const QString &code)
{
    // constFind() does not insert unknown codes. Comparing with constEnd() is valid because
    // names() returns a reference to the same table both times; returning it by value would
    // compare iterators of different containers.
    const auto it = names().constFind(code.toLower());
    if (it == names().constEnd())
        return std::nullopt;
    // The name is copied out, so the caller holds no reference into the table.
    return *it;
}

} // namespace corvane
