#pragma once

#include <QString>

namespace corvane::bench {

// The Cadrix home ("home") or movies grid ("grid") against a local fixture
// server at 1920 x 1080, driven by arrow keys; prints the key-to-paint times
// and the peak resident memory. Returns the process exit code.
int runCadrixBench(const QString &mode);

} // namespace corvane::bench
