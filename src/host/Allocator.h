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
//
// glibc also gives threads heaps of their own (arenas), up to eight per core,
// and hands back only a heap's free top. Every play starts new streaming,
// download and decoding threads, which land on one arena or another and leave
// free holes in each: the program grew by about 1 MB a round of home, channel
// detail, a 5 s play and Back (bench/play-soak), 226 MB at round 20 to 278 MB
// at round 70, most of it in a dozen arenas of some 15 MB. With two arenas,
// the main one and one the other threads share, the same rounds went from
// 153 MB to 159 MB, and the plug-in's CPU for a 1080p30 clip stayed within
// the spread of its runs.
void tuneAllocator();

} // namespace corvane::host
