// The plug-in's HLS master playlist reader on arbitrary text, and the bit-rate
// cap it works out for a few screen sizes.
#include "FuzzSupport.h"
#include "orlo/media/MasterPlaylist.h"

#include <algorithm>
#include <limits>

using orlo::media::MasterPlaylist;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const MasterPlaylist playlist = MasterPlaylist::parse(corvane::fuzz::bytes(data, size));
    const double sizes[][2] = { { 1280, 720 }, { 0, 0 }, { 1920, 0 }, { 1, 1 },
        { std::numeric_limits<double>::quiet_NaN(), 480 }, { -1, 1e308 } };
    for (const auto &limit : sizes) {
        const std::optional<uint64_t> cap = playlist.bitrateCapFor(limit[0], limit[1]);
        if (!cap)
            continue;
        // The cap is always one variant's own bit rate.
        FUZZ_CHECK(std::any_of(playlist.variants().begin(), playlist.variants().end(),
            [&](const MasterPlaylist::Variant &variant) { return variant.bandwidth == *cap; }));
    }
    return 0;
}
