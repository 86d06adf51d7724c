#pragma once

#include <QSettings>
#include <QString>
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
// the store starts from defaults.
class PreferenceStore
{
public:
    // The program's store.
    PreferenceStore();
    // A store kept in the given file (tests, tools).
    explicit PreferenceStore(const QString &filePath);

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    bool contains(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void setBool(const QString &key, bool value);
    void remove(const QString &key);

    // Writes pending changes to the file now (they are written later anyway).
    void sync();
    QString fileName() const;

    // Where the program's store lives; tests point it at a temporary folder.
    static void setDirectory(const QString &directory);
    static QSettings::Format format();
    static QString escapeKey(const QString &key);
    // A file's bytes and back; parse is false when the bytes are not a stored file.
    static QByteArray serialize(const QSettings::SettingsMap &map);
    static bool parse(const QByteArray &bytes, QSettings::SettingsMap &map);

private:
    void prepare();

    std::unique_ptr<QSettings> settings;
};

} // namespace corvane
