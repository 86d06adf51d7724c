// The preferences file reader on arbitrary bytes: what reads must write and
// read back the same, and a store opened on such a file (some of the inputs)
// must start, keeping a file it cannot read aside.
#include "FuzzSupport.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using corvane::PreferenceStore;

namespace {
QTemporaryDir *folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = corvane::fuzz::bytes(data, size);
    QSettings::SettingsMap map;
    if (PreferenceStore::parse(input, map)) {
        for (const QVariant &value : map) {
            const int type = value.typeId();
            // A value of no reader's type is kept as the file had it.
            FUZZ_CHECK(type == QMetaType::Bool || type == QMetaType::LongLong || type == QMetaType::QString
                || type == QMetaType::QJsonValue);
        }
        QSettings::SettingsMap again;
        FUZZ_CHECK(PreferenceStore::parse(PreferenceStore::serialize(map), again));
        FUZZ_CHECK(again == map);
    }

    // The whole store, on a file of its own each time: the settings layer
    // caches files by name. Writing and removing files costs some ten times
    // the reading above, so one input in eight goes this far; which ones
    // follows from the bytes, so that a replay takes the same way.
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    if (sum % 8 != 0)
        return 0;
    static int serial = 0;
    const QString path = folder->filePath(QStringLiteral("prefs-%1.json").arg(++serial));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    {
        PreferenceStore store(path);
        (void)store.getString(QStringLiteral("api_name"));
        store.setInt(QStringLiteral("subtitle_size"), 33);
        store.sync();
        FUZZ_CHECK(store.getInt(QStringLiteral("subtitle_size")) == 33);
    }
    QDir(folder->path()).removeRecursively();
    QDir().mkpath(folder->path());
    return 0;
}
