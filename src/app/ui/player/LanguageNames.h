#pragma once

#include <QString>
#include <optional>

namespace corvane {

// The English names of the two-letter language codes that the player's audio
// and subtitle menus show by name.
class LanguageNames
{
public:
    // Matched exactly on the lower-cased code: "EN" is English, "en-us" and
    // "eng" are none.
    static std::optional<QString> nameOf(const QString &code);
};

} // namespace corvane
