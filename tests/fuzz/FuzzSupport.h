#pragma once

// What the fuzz targets share: their input as Qt bytes, a check that stops the
// run with a message (so libFuzzer keeps the input), and a quiet console.

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace corvane::fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void failed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// The code under test logs every input it refuses; millions of lines would
// only slow the run down.
inline void silenceConsole()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace corvane::fuzz

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::corvane::fuzz::failed(#condition, __FILE__, __LINE__);                                         \
    } while (false)
