#pragma once

#include "model/DirectoryService.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace corvane {

class ClockTimer;
class NetworkImageView;
class ServiceCard;

// The service launcher: the directory's services as a row of cards over
// rotating advertisements. Choosing one stores it and replaces the launcher
// by the home of the skin that serves it.
class AndroidTVLauncher2 : public QWidget
{
    Q_OBJECT
public:
    // Builds a skin's home with the service colour.
    using HomeFactory = std::function<QWidget *(const QColor &serviceColor)>;
    // The home of the skin serving a service, by exact, case-sensitive name;
    // empty when no skin serves it.
    using HomeLookup = std::function<HomeFactory(const QString &serviceName)>;

    // `lookup` is the program's table of skin homes, kept at the app's entry
    // (ui/ knows no skin), or a test's own.
    explicit AndroidTVLauncher2(HomeLookup lookup, QWidget *parent = nullptr);
    ~AndroidTVLauncher2() override;

    struct Service
    {
        DirectoryService record;
        QString iconAssetPath;
    };

    const QList<Service> &services() const { return m_services; }
    QStringList serviceNames() const;
    const QStringList &advertisements() const { return m_advertisements; }
    int advertisementIndex() const { return m_advertisementIndex; }
    int cursor() const { return m_cursor; }
    const QString &versionText() const { return m_versionText; }
    ClockTimer *advertisementTimer() const { return m_adTimer; }
    // The picture drawn as the background, and the addresses of the pictures
    // held decoded: the one drawn, plus the next one shortly before its turn.
    QUrl shownAdvertisement() const;
    QList<QUrl> heldAdvertisements() const;
    QList<ServiceCard *> cards() const { return m_cards; }
    // The line shown in place of the cards while the directory fails.
    const QLabel *directoryLine() const { return m_directoryLine; }

    static constexpr int advertisementIntervalMs = 5000;
    // How long before its turn the next picture is decoded: long enough for a
    // full-window picture to come from the disk and be scaled, short enough
    // that two stay held only around a change.
    static constexpr int advertisementLeadMs = 1500;

    // "assets/icons/" + the name in lower case with blanks as "_" + ".png";
    // empty for a name that would leave that folder.
    static QString iconAssetPath(const QString &serviceName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void getAppVersion();
    void fetchAdvertisements();
    void fetchServices();
    void startAdRotation();
    void setDirectoryDown(bool down);
    void openService(int index, bool byKey);
    void saveApiUrl(const QString &url, const QString &name, const QString &logo, const QString &icon,
        const QString &color);
    void rebuildCards();
    void showAdvertisement();
    void prepareNextAdvertisement();
    void stageAdvertisement(const QUrl &url);
    void changeWhenReady();
    void releaseStaged();
    bool isShown() const;

    HomeLookup m_lookup;
    QList<Service> m_services;
    QStringList m_advertisements;
    int m_advertisementIndex = 0;
    int m_cursor = 0;
    QString m_versionText = QStringLiteral("Loading...");
    ClockTimer *m_adTimer;
    ClockTimer *m_prepareTimer;
    NetworkImageView *m_background;
    // The next picture, decoded under the shown one shortly before its turn;
    // it takes the shown one's place once the turn has come and it is ready.
    NetworkImageView *m_staged;
    bool m_changeDue = false;
    QWidget *m_content;
    QHBoxLayout *m_cardRow;
    QLabel *m_version;
    QLabel *m_directoryLine;
    QList<ServiceCard *> m_cards;
    bool m_focusedOnce = false;
    bool m_directoryDown = false;
    bool m_servicesPending = false;
    bool m_advertisementsPending = false;
    bool m_advertisementsAnswered = false; // with status 200
};

} // namespace corvane
