#pragma once

#include <string>

namespace orlo::media {

// A media error's text as it may be shown and logged: addresses (anything
// with a scheme, quoted paths, absolute paths) are taken out, since error
// texts of sources and demuxers often name what they failed to open.
std::string withoutAddresses(const std::string &text);

} // namespace orlo::media
