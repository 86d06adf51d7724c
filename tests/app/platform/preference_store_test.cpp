/*
 * Exercises a preference store that keeps its settings as one JSON object in a file, and the
 * session key lists and start-up defaults built on it. The store tests write through a store, let
 * its scope end, then check the result twice: through a new store on the same path, and by parsing
 * the file without the store. Both views matter, because unsaved values and values held for the
 * run live in the process per path and outlast a single store object. The directory and the write
 * failure handler are static, so they reach beyond the test that sets them.
 */
#include "LogCapture.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/ReadOnlyFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using corvane::PreferenceStore;
using corvane::SessionKeys;

namespace {

// Reads the file without going through the store, so values that exist only in memory do not show
// up. A file that cannot be opened, or whose root is not an object, gives an empty object, the
// same as one without keys.
QJsonObject fileContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST(PreferenceStore, ValuesKeepTheirTypeAfterARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        PreferenceStore store(path);
        store.setString(QStringLiteral("api_url"), QStringLiteral("https://a.example/api/"));
        // Text that looks like a number or a flag has to stay text: "33" beside the integer 33
        // shows whether the kinds get mixed.
        store.setString(QStringLiteral("number_text"), QStringLiteral("33"));
        store.setString(QStringLiteral("flag_text"), QStringLiteral("true"));
        store.setInt(QStringLiteral("subtitle_size"), 33);
        // Beyond the 32-bit limit of 2,147,483,647 but well below 2^53, so a JSON number kept as a
        // double still holds it exactly.
        store.setInt(QStringLiteral("big"), 9'000'000'000LL);
        store.setBool(QStringLiteral("LOGGED_USER"), true);
        store.setBool(QStringLiteral("subtitle_enabled"), false);
        store.sync();
    }
    // What lies on the disk keeps the kinds apart.
    const QJsonObject onDisk = fileContent(path);
    EXPECT_TRUE(onDisk.value(QLatin1String("number_text")).isString());
    EXPECT_TRUE(onDisk.value(QLatin1String("subtitle_size")).isDouble());
    EXPECT_TRUE(onDisk.value(QLatin1String("LOGGED_USER")).isBool());

    PreferenceStore again(path);
    EXPECT_EQ(again.getString(QStringLiteral("api_url")), QStringLiteral("https://a.example/api/"));
    EXPECT_EQ(again.getString(QStringLiteral("number_text")), QStringLiteral("33"));
    // A getter converts nothing: a value of another kind reads as nullopt, just like a missing
    // key. That holds for a flag read as an integer too, so true does not become 1.
    EXPECT_EQ(again.getInt(QStringLiteral("number_text")), std::nullopt);
    EXPECT_EQ(again.getBool(QStringLiteral("flag_text")), std::nullopt);
    EXPECT_EQ(again.getInt(QStringLiteral("subtitle_size")), 33);
    EXPECT_EQ(again.getString(QStringLiteral("subtitle_size")), std::nullopt);
    EXPECT_EQ(again.getInt(QStringLiteral("big")), 9'000'000'000LL);
    EXPECT_EQ(again.getBool(QStringLiteral("LOGGED_USER")), true);
    EXPECT_EQ(again.getBool(QStringLiteral("subtitle_enabled")), false);
    EXPECT_EQ(again.getInt(QStringLiteral("LOGGED_USER")), std::nullopt);
    EXPECT_EQ(again.getString(QStringLiteral("absent")), std::nullopt);
    EXPECT_FALSE(again.contains(QStringLiteral("absent")));
}

TEST(PreferenceStore, AValueOfTheWrongTypeReadsAsAbsentAndStaysInTheFileUntilItsKeyIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // The pieces join into a single line. Its spacing and the form 12.0 matter, because the file
    // is later compared byte for byte and writing the same values out again would change them.
    const QByteArray original = R"({"subtitle_color": 1.5, "subtitle_size": [1, 2], )"
                                R"("subtitle_background": {"a": 1}, "subtitle_enabled": null, )"
                                R"("api_url": 7, "resume_x": 12.0, "LOGGED_USER": "yes"})";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    {
        // Reads and initSettings are the only calls in this scope. The four subtitle keys that
        // initSettings fills are all present, and even the null counts as present, so nothing is
        // left for it to write.
        PreferenceStore store(path);
        EXPECT_EQ(store.getInt(QStringLiteral("subtitle_color")), std::nullopt);
        EXPECT_EQ(store.getInt(QStringLiteral("subtitle_size")), std::nullopt);
        EXPECT_EQ(store.getInt(QStringLiteral("subtitle_background")), std::nullopt);
        EXPECT_EQ(store.getBool(QStringLiteral("subtitle_enabled")), std::nullopt);
        EXPECT_EQ(store.getString(QStringLiteral("api_url")), std::nullopt);
        EXPECT_EQ(store.getBool(QStringLiteral("LOGGED_USER")), std::nullopt);
        // A whole number written with a fraction part is still a whole number.
        EXPECT_EQ(store.getInt(QStringLiteral("resume_x")), 12);
        // Present, so the start-up defaults leave them alone.
        SessionKeys::initSettings(store);
    }
    // Read after the store is gone, so a write made on destruction would be noticed as well.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    // Closed before the next store writes to this path, as some platforms refuse to replace a file
    // that is open.
    file.close();

    {
        // There is no sync() here: the test relies on the end of the store's life to bring both
        // writes to the disk.
        PreferenceStore store(path);
        store.setString(QStringLiteral("api_name"), QStringLiteral("N"));
        store.setInt(QStringLiteral("subtitle_color"), 2);
    }
    const QJsonObject content = fileContent(path);
    // Of the values with a wrong type only this one was written, so only it changes, from 1.5 to
    // 2. The others must survive the rewrite with their old type and content.
    EXPECT_EQ(content.value("subtitle_color"), QJsonValue(2));
    EXPECT_EQ(content.value("subtitle_size"), QJsonValue(QJsonArray { 1, 2 }));
    EXPECT_EQ(content.value("subtitle_background"), QJsonValue(QJsonObject { { "a", 1 } }));
    // contains() tells a stored null from a key that was dropped.
    EXPECT_TRUE(content.contains("subtitle_enabled") && content.value("subtitle_enabled").isNull());
    EXPECT_EQ(content.value("api_url"), QJsonValue(7));
    EXPECT_EQ(content.value("LOGGED_USER"), QJsonValue("yes"));
    EXPECT_EQ(content.value("api_name"), QJsonValue("N"));
}

TEST(PreferenceStore, AWriteThatFailsIsReportedOnceAndTheStoreGoesOnWithWhatItHolds)
{
    // With a file, and with none yet: either way what was written holds for
    // the run, in every store opened later on the same file.
    for (const bool fileFirst : { true, false }) {
        SCOPED_TRACE(fileFirst ? "a file" : "no file yet");
        QTemporaryDir dir;
        // The store gets a folder of its own, so the write protection is put on that and not on
        // the temporary folder around it.
        const QString folder = dir.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/prefs.json");
        const QByteArray original = "{\n    \"api_name\": \"Old\"\n}\n";
        if (fileFirst) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        QStringList lines;
        // The handler is static and holds a reference to this round's list, so it has to be
        // replaced before the list goes out of scope.
        PreferenceStore::setWriteFailureHandler([&](const QString &line) { lines << line; });
        {
            // The stores below live and die inside this guard's scope, so a write made when one is
            // destroyed fails too.
            corvane::test::ReadOnlyFolder readOnly(folder);
            {
                PreferenceStore store(path);
                store.setString(QStringLiteral("api_name"), QStringLiteral("New"));
                EXPECT_FALSE(store.sync());
                EXPECT_EQ(store.getString(QStringLiteral("api_name")), QStringLiteral("New"));
            }
            {
                // "New" cannot come from the disk, where the file says "Old" or does not exist. It
                // is kept for the path after the first store is gone.
                PreferenceStore store(path);
                EXPECT_EQ(store.getString(QStringLiteral("api_name")), QStringLiteral("New"));
                store.setInt(QStringLiteral("subtitle_size"), 20);
            }
            EXPECT_EQ(PreferenceStore(path).getInt(QStringLiteral("subtitle_size")), 20);
            // Three stores were opened and two of them wrote, yet the failure is reported a single
            // time.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Could not save your settings in ")));
            // A failed write leaves the old bytes untouched, and where there was no file it leaves
            // none behind.
            if (fileFirst) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), original);
            } else {
                EXPECT_FALSE(QFile::exists(path));
            }
        }
        PreferenceStore::setWriteFailureHandler({});
    }
}

TEST(PreferenceStore, AValueHeldForThisRunIsReadButNeverReachesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        PreferenceStore store(path);
        store.setBool(QStringLiteral("LOGGED_USER"), true);
        store.setString(QStringLiteral("NAME_USER"), QStringLiteral("Ana"));
    }
    {
        PreferenceStore store(path);
        // The value is the same as the stored one and only the way it is kept changes, so this
        // must not be skipped as a write without effect: it has to take the stored copy out of the
        // file.
        store.setBool(QStringLiteral("LOGGED_USER"), true, PreferenceStore::Keep::ForThisRun);
        EXPECT_TRUE(store.isHeldForThisRun(QStringLiteral("LOGGED_USER")));
        EXPECT_FALSE(store.isHeldForThisRun(QStringLiteral("NAME_USER")));
    }
    // The hold belongs to the path and not to the store object, so a new store still reads true
    // while the file no longer has the key.
    EXPECT_EQ(PreferenceStore(path).getBool(QStringLiteral("LOGGED_USER")), true);
    EXPECT_TRUE(PreferenceStore(path).contains(QStringLiteral("LOGGED_USER")));
    EXPECT_FALSE(fileContent(path).contains(QStringLiteral("LOGGED_USER")));
    EXPECT_EQ(fileContent(path).value(QStringLiteral("NAME_USER")), QJsonValue("Ana"));

    // Removing ends it; a stored write takes its place.
    {
        PreferenceStore store(path);
        store.remove(QStringLiteral("LOGGED_USER"));
    }
    EXPECT_FALSE(PreferenceStore(path).contains(QStringLiteral("LOGGED_USER")));
    {
        // Both writes fall in one store's life, so the later one decides: "Run" is held, then
        // "Kept" ends the hold and goes to the file.
        PreferenceStore store(path);
        store.setString(
            QStringLiteral("NAME_USER"), QStringLiteral("Run"), PreferenceStore::Keep::ForThisRun);
        store.setString(QStringLiteral("NAME_USER"), QStringLiteral("Kept"));
    }
    EXPECT_FALSE(PreferenceStore(path).isHeldForThisRun(QStringLiteral("NAME_USER")));
    EXPECT_EQ(fileContent(path).value(QStringLiteral("NAME_USER")), QJsonValue("Kept"));
}

TEST(PreferenceStore, KeysHoldingAddressesRoundTripIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // Addresses with characters that a settings format may treat as separators or escapes:
    // doubled, leading and trailing slashes, backslashes, percent signs, and letters outside
    // ASCII.
    const QStringList urls = {
        QStringLiteral("https://cdn.example/a/b/index.m3u8?token=x&y=1#frag"),
        QStringLiteral("https://cdn.example//double//slash/"),
        QStringLiteral("/leading/and/trailing/"),
        QStringLiteral("C:\\media\\film.mp4"),
        QStringLiteral("https://cdn.example/%2F/100%25"),
        QStringLiteral("https://cdn.example/é ü/"),
    };
    {
        PreferenceStore store(path);
        // Values run from 1000 to 6000, a different one for each key, so two keys that fell
        // together would show as a wrong number.
        for (int i = 0; i < urls.size(); ++i)
            store.setInt(QStringLiteral("resume_") + urls[i], 1000 * (i + 1));
        store.sync();
    }
    PreferenceStore again(path);
    for (int i = 0; i < urls.size(); ++i)
        EXPECT_EQ(again.getInt(QStringLiteral("resume_") + urls[i]), 1000 * (i + 1)) << urls[i].toStdString();
    // Keys that differ only where QSettings would fold separators stay apart.
    EXPECT_EQ(again.getInt(QStringLiteral("resume_https://cdn.example/double/slash")), std::nullopt);
    // Six addresses give six members at the top level, so slashes do not split a key into nested
    // groups.
    EXPECT_EQ(fileContent(path).size(), urls.size());

    again.remove(QStringLiteral("resume_") + urls[0]);
    EXPECT_FALSE(again.contains(QStringLiteral("resume_") + urls[0]));
    EXPECT_TRUE(again.contains(QStringLiteral("resume_") + urls[1]));
    // In QSettings, removing the empty key clears the whole current group.
    again.remove(QString()); // must not wipe the store
    EXPECT_TRUE(again.contains(QStringLiteral("resume_") + urls[1]));
}

TEST(PreferenceStore, AReadAfterAWriteSeesTheValueBeforeItReachesTheDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    PreferenceStore writer(path);
    // Opened before the write and never synced, so it can see the value only if stores on one path
    // share what they hold. The removal has to reach it the same way.
    PreferenceStore reader(path);
    writer.setString(QStringLiteral("api_name"), QStringLiteral("Nomix"));
    EXPECT_EQ(writer.getString(QStringLiteral("api_name")), QStringLiteral("Nomix"));
    EXPECT_EQ(reader.getString(QStringLiteral("api_name")), QStringLiteral("Nomix"));
    writer.remove(QStringLiteral("api_name"));
    EXPECT_FALSE(reader.contains(QStringLiteral("api_name")));
}

TEST(PreferenceStore, ProgramStoreLivesWhereItIsPointed)
{
    QTemporaryDir dir;
    // Set before the store below is made, since a store built without a path takes its place from
    // here.
    PreferenceStore::setDirectory(dir.path());
    PreferenceStore store;
    EXPECT_TRUE(store.fileName().startsWith(dir.path())) << store.fileName().toStdString();
    EXPECT_TRUE(store.fileName().endsWith(QLatin1String("Corvane/Corvane.json")));
}

TEST(PreferenceStore, ADamagedFileIsKeptAsideWithOneLogLineAndTheStoreStartsFromDefaults)
{
    // An empty or blank file counts as damaged, unlike a missing one, and so does valid JSON whose
    // root is an array. The garbage case gives its length of 11 because it contains zero bytes,
    // where a plain C string would end.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "truncated", QByteArray(R"({"api_name": "Nomix", "subtitle_size": 4)") },
        { "empty", QByteArray() },
        { "blank", QByteArray(" \n\n") },
        { "garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11) },
        { "not an object", QByteArray(R"(["api_name", "Nomix"])") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.json"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        LogCapture log;
        // The captured lines are static and carry over between rounds, so they are dropped before
        // the store opens and the count below covers this case alone.
        LogCapture::clear();
        {
            PreferenceStore store(path);
            // Nothing is salvaged: the truncated case still has a readable api_name, but it reads
            // as absent.
            EXPECT_EQ(store.getString(QStringLiteral("api_name")), std::nullopt);
            EXPECT_EQ(store.getInt(QStringLiteral("subtitle_size")), std::nullopt);
            store.setString(QStringLiteral("api_name"), QStringLiteral("Varnel"));
            store.sync();
        }
        const QStringList lines = LogCapture::lines();
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(path)) << lines[0].toStdString();

        // The end of the name is not fixed, so the copy is found by its prefix, and the log line
        // must then name exactly that file.
        const QStringList aside
            = QDir(dir.path()).entryList({ QStringLiteral("prefs.json.damaged-*") }, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(lines[0].contains(aside[0])) << lines[0].toStdString();
        QFile kept(dir.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);

        EXPECT_EQ(fileContent(path).value(QLatin1String("api_name")).toString(), QStringLiteral("Varnel"));
        EXPECT_EQ(PreferenceStore(path).getString(QStringLiteral("api_name")), QStringLiteral("Varnel"));
    }
}

// Run only as the child of the test below: writes the store over and over,
// each time a large value and the generation it belongs to, until killed.
TEST(PreferenceStore, DISABLED_WriterUntilKilled)
{
    const QString path = qEnvironmentVariable("CORVANE_PREFERENCE_WRITER");
    // Without a path the test fails at once, so running the disabled tests by hand does not end up
    // in the endless loop.
    ASSERT_FALSE(path.isEmpty());
    PreferenceStore store(path);
    for (qint64 generation = 1;; ++generation) {
        // The letter follows from the generation: 1 gives 'b', 25 gives 'z', 26 gives 'a' again.
        // About two million characters make each write long enough to be hit by a kill, and
        // payload and number must reach the disk together.
        store.setString(
            QStringLiteral("payload"), QString(2 * 1024 * 1024, QChar(char16_t('a' + generation % 26))));
        store.setInt(QStringLiteral("generation"), generation);
        store.sync();
        // Printed only after sync(), so a number the parent reads stands for a finished write.
        // Output to a pipe is buffered, and without the flush the parent would wait for it.
        fprintf(stdout, "%lld\n", static_cast<long long>(generation));
        fflush(stdout);
    }
}

TEST(PreferenceStore, KillingTheProgramInTheMiddleOfAWriteLeavesAWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    // A fixed seed gives the same series of delays on each run.
    QRandomGenerator random(13);
    // Rounds share the path, so a later child starts from the file its killed predecessor left,
    // counting from 1 again.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CORVANE_PREFERENCE_WRITER"), path);
        child.setProcessEnvironment(environment);
        // Starts this same test program again. The first flag is needed because gtest skips
        // DISABLED_ tests otherwise, and the filter keeps the child from running the others.
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=PreferenceStore.DISABLED_WriterUntilKilled") });
        ASSERT_TRUE(child.waitForStarted());
        // Once it has written twice it is busy writing; kill it a moment later.
        int writes = 0;
        // A child that ends early stops the loop, and the check after it then prints its error
        // output. A second without output just leads to another look.
        while (writes < 2 && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(1000))
                continue;
            while (child.canReadLine()) {
                // gtest prints its own lines to the same output. They do not parse as numbers and
                // add 0, while a generation adds 1.
                bool number = false;
                child.readLine().trimmed().toLongLong(&number);
                writes += number;
            }
        }
        ASSERT_GE(writes, 2) << child.readAllStandardError().toStdString();
        // Waits 0 to 39 ms, so the kill lands at different points of a write.
        QThread::msleep(random.bounded(40));
        // kill() gives the child no chance to clean up, so no destructor or last flush can
        // complete the file.
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        // The file is one of the generations, whole: its payload matches its number.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QSettings::SettingsMap map;
        // Parsed straight from the bytes, because opening a store would move a damaged file aside
        // and start empty, hiding what the test looks for.
        ASSERT_TRUE(PreferenceStore::parse(file.readAll(), map));
        const qint64 generation = map.value(QStringLiteral("generation")).toLongLong();
        // Two numbers were read, each printed after its sync, so at least generation 2 must be on
        // the disk.
        EXPECT_GE(generation, 2);
        const QString payload = map.value(QStringLiteral("payload")).toString();
        EXPECT_EQ(payload, QString(2 * 1024 * 1024, QChar(char16_t('a' + generation % 26))));
    }
}

TEST(SessionKeys, InitSettingsWritesOnlyAbsentDefaults)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("prefs.json")));
    // 20 and true differ from the defaults 33 and false, so a default written over them would be
    // noticed.
    store.setInt(QStringLiteral("subtitle_size"), 20);
    store.setBool(QStringLiteral("subtitle_enabled"), true);
    SessionKeys::initSettings(store);
    EXPECT_EQ(store.getInt(QStringLiteral("subtitle_size")), 20);
    EXPECT_EQ(store.getInt(QStringLiteral("subtitle_color")), 1);
    EXPECT_EQ(store.getInt(QStringLiteral("subtitle_background")), 0);
    EXPECT_EQ(store.getBool(QStringLiteral("subtitle_enabled")), true);

    PreferenceStore fresh(dir.filePath(QStringLiteral("fresh.json")));
    SessionKeys::initSettings(fresh);
    EXPECT_EQ(fresh.getInt(QStringLiteral("subtitle_size")), 33);
    EXPECT_EQ(fresh.getBool(QStringLiteral("subtitle_enabled")), false);
}

TEST(SessionKeys, LoginOrderAndLogoutKeys)
{
    // The comparison includes the order. LOGGED_USER comes last, so a login that follows the list
    // sets the flag only after the values it stands for.
    EXPECT_EQ(SessionKeys::loginWriteOrder(),
        QStringList({ "ID_USER", "SALT_USER", "TOKEN_USER", "NAME_USER", "TYPE_USER", "USERNAME_USER",
            "IMAGE_USER", "EMAIL_USER", "NEW_SUBSCRIBE_ENABLED", "LOGGED_USER" }));
    const QStringList logout = SessionKeys::logoutKeys();
    // The count fits the ten login keys without NEW_SUBSCRIBE_ENABLED, plus DATE_USER and
    // GENDER_USER: 10 - 1 + 2 = 11.
    EXPECT_EQ(logout.size(), 11);
    EXPECT_FALSE(logout.contains(QStringLiteral("NEW_SUBSCRIBE_ENABLED")));
    for (const char *key : { "DATE_USER", "GENDER_USER", "TOKEN_USER", "SALT_USER", "LOGGED_USER" })
        EXPECT_TRUE(logout.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(SessionKeys::isCredentialKey(QStringLiteral("TOKEN_USER")));
    EXPECT_FALSE(SessionKeys::isCredentialKey(QStringLiteral("ID_USER")));
}
