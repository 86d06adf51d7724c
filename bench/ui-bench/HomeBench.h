#pragma once

namespace corvane::bench {

// The real Varnel home against a fixture server: 20 genre rows of 30 posters
// and a channel row, walked by 300 arrow keys across rows and columns.
int runHomeBench();

} // namespace corvane::bench
