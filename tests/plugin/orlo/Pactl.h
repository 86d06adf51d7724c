#pragma once

// The sound server's command-line control, for the tests that play to the
// suite's private sound server.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace orlo::test {

// What a pactl command printed; empty when it failed.
inline QByteArray pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().trimmed();
}

} // namespace orlo::test
