#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

namespace corvane::test {

// The wallet's side: an open wallet with no entries.
class WalletEntries : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")

public:
    std::atomic<int> looks { 0 };

public Q_SLOTS:
    QString networkWallet() { return QStringLiteral("kdewallet"); }
    int open(const QString &, qlonglong, const QString &) { return 1; }
    // 0: nothing of any kind under that key.
    int entryType(int, const QString &, const QString &, const QString &)
    {
        ++looks;
        return 0;
    }
};

// Stands in for a desktop's keychain that is not the Secret Service (the
// wallet the keychain library uses on a KDE desktop) on a private session bus:
// every entry is reported as not found. It answers on a thread of its own, as
// the library asks whether it is there with a call that blocks the program's
// thread.
class StandInWallet
{
public:
    StandInWallet()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in-wallet")))
    {
        m_thread.start();
        m_entries->moveToThread(&m_thread);
        m_ready = m_bus.registerObject(
                      QStringLiteral("/modules/kwalletd5"), m_entries.get(), QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.kde.kwalletd5"));
    }
    ~StandInWallet()
    {
        m_bus.unregisterService(QStringLiteral("org.kde.kwalletd5"));
        m_bus.unregisterObject(QStringLiteral("/modules/kwalletd5"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-wallet"));
        m_thread.quit();
        m_thread.wait();
    }
    StandInWallet(const StandInWallet &) = delete;
    StandInWallet &operator=(const StandInWallet &) = delete;

    bool ready() const { return m_ready; }
    // The keychain library's looks for an entry.
    int looks() const { return m_entries->looks; }

private:
    // The entries go after their thread has stopped.
    std::unique_ptr<WalletEntries> m_entries = std::make_unique<WalletEntries>();
    QThread m_thread;
    QDBusConnection m_bus;
    bool m_ready = false;
};

} // namespace corvane::test
