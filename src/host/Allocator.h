#pragma once

namespace corvane::host {

// Call first in main, before the application or any thread starts.
//
// glibc gives every allocation of 128 KB or more a mapping of its own and
// returns it to the system when it is freed; but after the first such free it
// raises that bound (up to 32 MB) and serves later large blocks from the heap,
// where they stay resident once freed. Decoding a few pictures (a service
// icon, an advertisement, each with its scaled copies) then left some 5 MB of
// free heap that the idle launcher kept. A fixed bound keeps large blocks
// (pictures, answers' bodies) going back as they are freed. The player's
// frames come from buffer pools, so playback does not pay for the mappings.
void returnLargeBlocksWhenFreed();

} // namespace corvane::host
