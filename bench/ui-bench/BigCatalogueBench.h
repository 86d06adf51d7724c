#pragma once

#include <QString>

namespace corvane::bench {

// "--big-home SKIN [GENRES]": that skin's home against a start page of GENRES
// genres of one poster each (10000 by default): the time to its first rows,
// the longest the event loop stood still, how soon Escape takes effect, the
// rows alive and the peak resident memory. Twenty genres give an ordinary
// home's figures to compare with.
int runBigHomeBench(const QString &skin, int genres);

// "--endless-grid SKIN [POSTERS]": that skin's movies grid on a catalogue
// whose pages never end, walked down line by line until POSTERS posters
// (1800 by default) came: the cards alive and the peak resident memory.
int runEndlessGridBench(const QString &skin, int posters);

} // namespace corvane::bench
