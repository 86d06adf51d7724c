#pragma once

#include <QString>

namespace corvane {

// One external subtitle file listed in a stream's media-information file.
struct SubtitleOption
{
    QString language; // "Unknown" when the file names none
    bool forced = false;
    QString url;
};

} // namespace corvane
