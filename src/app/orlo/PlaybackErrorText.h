#pragma once

#include <QString>

namespace corvane {

// The player's error text as the console shows it. The media framework's
// messages may quote the source's address, which can carry a token.
class PlaybackErrorText
{
public:
    // Each address (a scheme, "://" and what follows up to white space) becomes
    // "<address>". One pass over the text: the error comes from outside and
    // may be long and made to be slow.
    static QString withoutAddresses(const QString &text);
};

} // namespace corvane
