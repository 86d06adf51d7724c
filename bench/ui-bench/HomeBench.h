#pragma once

#include <QString>

namespace corvane::bench {

// The real Varnel or Olvani home ("varnel", "olvani") against a fixture
// server: 20 genre rows of 30 posters and a channel row, walked by 300 arrow
// keys across rows and columns.
int runHomeBench(const QString &skin);

} // namespace corvane::bench
