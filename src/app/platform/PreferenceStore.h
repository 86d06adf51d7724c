#pragma once

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

// The key-value preference store: texts, whole numbers and flags under
// organisation and application "Corvane". Values keep the type they were
// written with across restarts (the file is JSON, not INI), and keys are kept
// intact: "/" and "\" inside a key (as in "resume_" + URL) do not make groups.
// A read after a write sees the written value at once, before it reaches the
// disk. Stores on the same file in one process share what they hold. Every
// write replaces the file whole; a file that does not read (empty, cut short,
// garbage) is moved aside with a ".damaged-" suffix, one line is logged, and
// the store starts from defaults. A value of another type than a key's reader
// asks for (a fraction, a list, an object, a null) reads as absent and is kept
// in the file as it was until that key is written. A write that does not
// reach the file is reported once to the failure handler, and the store goes
// on with what it holds in memory: stores opened later in this run see it too.
// A value can also be held for this run only, never written to the file.
class PreferenceStore
{
public:
    // The program's store.
    PreferenceStore();
    // A store kept in the given file (tests, tools).
    explicit PreferenceStore(const QString &filePath);
    // Writes what this store changed and reports a failure.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    bool contains(const QString &key) const;

    // Stored: written to the file. ForThisRun: every store on the file reads
    // it until the program closes, and the file loses the key instead.
    enum class Keep { Stored, ForThisRun };
    void setString(const QString &key, const QString &value, Keep keep = Keep::Stored);
    void setInt(const QString &key, qint64 value, Keep keep = Keep::Stored);
    void setBool(const QString &key, bool value, Keep keep = Keep::Stored);
    // Removes the key, stored or held for this run.
    void remove(const QString &key);
    bool isHeldForThisRun(const QString &key) const;

    // Writes pending changes to the file now (they are written later anyway);
    // false when they could not be written.
    bool sync();
    QString fileName() const;

    // Where the program's store lives; tests point it at a temporary folder.
    static void setDirectory(const QString &directory);
    static QSettings::Format format();
    // Told once, with one line for the user, when a write does not reach the
    // file; installing a handler arms it again.
    static void setWriteFailureHandler(std::function<void(const QString &line)> handler);
    static QString escapeKey(const QString &key);
    // A file's bytes and back; parse is false when the bytes are not a stored file.
    static QByteArray serialize(const QSettings::SettingsMap &map);
    static bool parse(const QByteArray &bytes, QSettings::SettingsMap &map);

private:
    void prepare();
    QVariant value(const QString &key) const;
    void set(const QString &key, const QVariant &value, Keep keep);
    // Keeps the file's shared in-memory state alive for the rest of the run.
    void holdAfterFailure();

    std::unique_ptr<QSettings> settings;
    // The file's absolute path: the key of what is held for this run.
    QString m_file;
    bool m_changed = false;
};

} // namespace corvane
