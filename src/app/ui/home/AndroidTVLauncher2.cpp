#include "AndroidTVLauncher2.h"

#include "ServiceCard.h"
#include "core/DirectoryClient.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/Advertisement.h"
#include "platform/PackageInfo.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/Clock.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

const char *const directoryDownText = "The service list could not be loaded. Trying again...";

// Through the palette rather than a style sheet: one style sheet makes Qt
// build a style-sheet style for the widget, with its rule caches, for a colour.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

AndroidTVLauncher2::AndroidTVLauncher2(HomeLookup lookup, QWidget *parent)
    : QWidget(parent)
    , m_lookup(std::move(lookup))
    , m_adTimer(new ClockTimer(this))
    , m_prepareTimer(new ClockTimer(this))
    , m_background(new NetworkImageView(this))
    , m_staged(new NetworkImageView(this))
    , m_content(new QWidget(this))
    , m_cardRow(new QHBoxLayout)
    , m_version(new QLabel(this))
    , m_directoryLine(new QLabel(QString::fromLatin1(directoryDownText), m_content))
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);

    for (NetworkImageView *view : { m_background, m_staged }) {
        view->setFit(NetworkImageView::Fit::Cover);
        view->setFadeIn(0, QEasingCurve::Linear);
        view->setFadeOut(0, QEasingCurve::Linear);
        view->setPlaceholder(ImageStandIn::black());
        view->setErrorView(ImageStandIn::black());
        // A full-window picture every 5 s: each is decoded from the disk
        // shortly before its turn instead of the whole rotation staying
        // decoded in memory.
        view->setUseMemoryCache(false);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->hide();
        auto ready = [this, view] {
            if (view == m_staged)
                changeWhenReady();
        };
        connect(view, &NetworkImageView::imageLoaded, this, ready);
        connect(view, &NetworkImageView::loadFailed, this, ready);
    }

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(50, 50, 50, 50);
    column->setSpacing(0);
    column->addSpacing(12);
    auto *welcome = new QLabel(QStringLiteral("Welcome"), m_content);
    QFont welcomeFont = welcome->font();
    welcomeFont.setPixelSize(18);
    welcome->setFont(welcomeFont);
    setTextColour(welcome, Qt::white);
    column->addWidget(welcome, 0, Qt::AlignLeft);
    column->addStretch(1);
    column->addStretch(1);
    // Where the cards go, while the directory cannot be reached.
    QFont lineFont = m_directoryLine->font();
    lineFont.setPixelSize(18);
    m_directoryLine->setFont(lineFont);
    setTextColour(m_directoryLine, Qt::white);
    m_directoryLine->hide();
    column->addWidget(m_directoryLine, 0, Qt::AlignHCenter);
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(0);
    column->addLayout(m_cardRow);

    QFont versionFont = m_version->font();
    versionFont.setPixelSize(12);
    m_version->setFont(versionFont);
    setTextColour(m_version, QColor(255, 255, 255, 179));
    m_version->setText(m_versionText);

    // Start, in order: the subtitle defaults, the three requests side by side,
    // then the rotation timer.
    {
        PreferenceStore preferences;
        SessionKeys::initSettings(preferences);
    }
    QTimer::singleShot(0, this, &AndroidTVLauncher2::getAppVersion);
    fetchAdvertisements();
    fetchServices();
    startAdRotation();
}

AndroidTVLauncher2::~AndroidTVLauncher2() = default;

QStringList AndroidTVLauncher2::serviceNames() const
{
    QStringList names;
    for (const Service &service : m_services)
        names << service.record.name;
    return names;
}

QString AndroidTVLauncher2::iconAssetPath(const QString &serviceName)
{
    // The name becomes part of a path: one that could climb out of the icon
    // folder gets no icon (the card shows the name).
    if (serviceName.isEmpty() || serviceName.contains(QLatin1Char('/'))
        || serviceName.contains(QLatin1Char('\\')) || serviceName.contains(QLatin1String("..")))
        return {};
    return QStringLiteral("assets/icons/") + serviceName.toLower().replace(QLatin1Char(' '), QLatin1Char('_'))
        + QStringLiteral(".png");
}

void AndroidTVLauncher2::getAppVersion()
{
    const PackageInfo info = PackageInfo::current();
    m_versionText = QStringLiteral("Version: ") + info.version + QStringLiteral(" (") + info.buildNumber
        + QStringLiteral(")");
    m_version->setText(m_versionText);
    m_version->adjustSize();
    resizeEvent(nullptr);
}

void AndroidTVLauncher2::fetchAdvertisements()
{
    m_advertisementsPending = true;
    DirectoryClient::get(
        QStringLiteral("/api/advertisements"), this, [this](const DirectoryClient::Response &r) {
            m_advertisementsPending = false;
            if (!r.answered) {
                qInfo().noquote() << "Error fetching advertisements: " + r.error;
                return;
            }
            if (r.status != 200)
                return;
            m_advertisementsAnswered = true;
            const Decoded<QList<Advertisement>> list = Advertisement::listFromJson(r.body);
            if (!list) {
                qInfo().noquote() << "Error fetching advertisements: " + list.error();
                return;
            }
            QStringList pictures;
            for (const Advertisement &advertisement : *list)
                pictures << advertisement.mediaUrl;
            // Fetched ahead to the disk, each decoded shortly before its
            // turn: a rotation of full-screen pictures held decoded would be
            // most of the launcher's memory.
            for (const QString &picture : std::as_const(pictures))
                NetworkImageView::prefetch(QUrl(picture), this);
            m_advertisements = pictures;
            if (m_advertisementIndex >= m_advertisements.size())
                m_advertisementIndex = 0;
            showAdvertisement();
        });
}

void AndroidTVLauncher2::fetchServices()
{
    m_servicesPending = true;
    DirectoryClient::get(QStringLiteral("/api/services"), this, [this](const DirectoryClient::Response &r) {
        m_servicesPending = false;
        if (!r.answered) {
            qInfo().noquote() << "Error fetching services: " + r.error;
            setDirectoryDown(true);
            return;
        }
        if (r.status != 200) {
            setDirectoryDown(true);
            return;
        }
        const ServiceList list = ServiceList::fromJson(r.body);
        if (!list.error.isEmpty())
            qInfo().noquote() << "Error fetching services: " + list.error;
        m_services.clear();
        for (const DirectoryService &service : list.services)
            m_services.append(Service { service, iconAssetPath(service.name) });
        // A list that yields nothing because it is broken is asked for again;
        // an empty but sound one is the directory's answer.
        setDirectoryDown(m_services.isEmpty() && !list.error.isEmpty());
        rebuildCards();
        QTimer::singleShot(0, this, [this] {
            if (!m_services.isEmpty())
                m_cursor = 0;
        });
    });
}

void AndroidTVLauncher2::setDirectoryDown(bool down)
{
    m_directoryDown = down;
    m_directoryLine->setVisible(down);
}

void AndroidTVLauncher2::startAdRotation()
{
    m_prepareTimer->setSingleShot(true);
    m_prepareTimer->setInterval(advertisementIntervalMs - advertisementLeadMs);
    connect(m_prepareTimer, &ClockTimer::timeout, this, &AndroidTVLauncher2::prepareNextAdvertisement);
    m_adTimer->setInterval(advertisementIntervalMs);
    connect(m_adTimer, &ClockTimer::timeout, this, [this] {
        m_prepareTimer->start();
        // While the directory fails, each tick asks again, one request at a time.
        if (m_directoryDown && !m_servicesPending)
            fetchServices();
        if (!m_advertisementsAnswered && !m_advertisementsPending)
            fetchAdvertisements();
        if (m_advertisements.isEmpty() || !isShown())
            return;
        m_advertisementIndex = (m_advertisementIndex + 1) % m_advertisements.size();
        showAdvertisement();
    });
    m_adTimer->start();
    m_prepareTimer->start();
}

bool AndroidTVLauncher2::isShown() const
{
    if (Navigator *navigator = Navigator::of(this)) {
        Route *route = navigator->routeOf(this);
        return route && route->isActive();
    }
    return true;
}

void AndroidTVLauncher2::showAdvertisement()
{
    m_changeDue = false;
    if (m_advertisements.isEmpty()) {
        m_background->hide();
        releaseStaged();
        update();
        return;
    }
    const QUrl url(m_advertisements.at(m_advertisementIndex));
    if (!m_background->isVisibleTo(this)) {
        // The first picture: black while it loads, as nothing was shown before.
        m_background->setGeometry(rect());
        m_background->setUrl(url);
        m_background->show();
        m_background->lower();
        update();
        return;
    }
    if (url == m_background->url()) {
        releaseStaged();
        return;
    }
    // The shown picture stays until the next one is decoded: a change never
    // passes through a black frame.
    stageAdvertisement(url);
    m_changeDue = true;
    changeWhenReady();
}

void AndroidTVLauncher2::prepareNextAdvertisement()
{
    if (m_advertisements.size() < 2 || !m_background->isVisibleTo(this) || !isShown())
        return;
    stageAdvertisement(QUrl(m_advertisements.at((m_advertisementIndex + 1) % m_advertisements.size())));
}

void AndroidTVLauncher2::stageAdvertisement(const QUrl &url)
{
    if (url == m_background->url()) {
        releaseStaged();
        return;
    }
    if (m_staged->isVisibleTo(this) && m_staged->url() == url)
        return; // already decoded or on its way
    // Shown beneath the current picture, so it is scaled for the window as
    // soon as it is decoded and the change only swaps the two.
    m_staged->setGeometry(rect());
    m_staged->show();
    m_staged->stackUnder(m_background);
    m_staged->setUrl(url);
}

void AndroidTVLauncher2::changeWhenReady()
{
    if (!m_changeDue || m_staged->state() == NetworkImageView::State::Loading)
        return;
    m_changeDue = false;
    std::swap(m_background, m_staged);
    m_background->lower();
    releaseStaged();
    update();
}

void AndroidTVLauncher2::releaseStaged()
{
    m_staged->hide();
    // An empty address lets go of the decoded picture.
    if (!m_staged->url().isEmpty())
        m_staged->setUrl(QUrl());
}

QUrl AndroidTVLauncher2::shownAdvertisement() const
{
    return m_background->isVisibleTo(this) ? m_background->url() : QUrl();
}

QList<QUrl> AndroidTVLauncher2::heldAdvertisements() const
{
    QList<QUrl> held;
    for (const NetworkImageView *view : { m_background, m_staged }) {
        if (view->isVisibleTo(this) && view->state() == NetworkImageView::State::Loaded)
            held << view->url();
    }
    return held;
}

void AndroidTVLauncher2::rebuildCards()
{
    for (ServiceCard *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    while (QLayoutItem *item = m_cardRow->takeAt(0))
        delete item;
    // Spread evenly: equal space around every card.
    m_cardRow->addStretch(1);
    // The widest window holds a dozen cards; the row draws none past that, so
    // a directory of thousands makes only those. The keys reach every service.
    constexpr int mostCardsShown = 16;
    for (int i = 0; i < std::min<qsizetype>(m_services.size(), mostCardsShown); ++i) {
        auto *card = new ServiceCard(m_services.at(i).record.name, m_services.at(i).iconAssetPath, m_content);
        card->setFocusPolicy(Qt::NoFocus);
        connect(card, &ServiceCard::tapped, this, [this, i] { openService(i, false); });
        m_cardRow->addWidget(card);
        m_cardRow->addStretch(1);
        m_cards.append(card);
    }
}

void AndroidTVLauncher2::keyPressEvent(QKeyEvent *event)
{
    if (!RemoteKeys::isKeyDown(event))
        return;
    const int count = int(m_services.size());
    switch (RemoteKeys::logicalKey(event)) {
    case RemoteKeys::ArrowRight:
        if (m_cursor < count - 1)
            ++m_cursor;
        break;
    case RemoteKeys::ArrowLeft:
        if (m_cursor > 0)
            --m_cursor;
        break;
    case RemoteKeys::Select:
    case RemoteKeys::Enter:
        if (m_cursor >= 0 && m_cursor < count)
            openService(m_cursor, true);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void AndroidTVLauncher2::openService(int index, bool byKey)
{
    if (index < 0 || index >= m_services.size())
        return;
    const DirectoryService service = m_services.at(index).record;
    if (byKey) {
        const QString name = ServerText::forConsole(service.name);
        qInfo().noquote() << name;
        qInfo().noquote() << name;
        qInfo().noquote() << name + QStringLiteral(" Opened");
    }
    if (!service.canOpen())
        return;
    saveApiUrl(*service.url, service.name, *service.logo, *service.icon, *service.primaryColor);
    const HomeFactory factory = m_lookup ? m_lookup(service.name) : HomeFactory();
    Navigator *navigator = Navigator::of(this);
    if (!factory || !navigator)
        return;
    navigator->pushReplacement(
        factory(DirectoryService::colorFromHex(*service.primaryColor)), Route::Transition::Default);
}

void AndroidTVLauncher2::saveApiUrl(
    const QString &url, const QString &name, const QString &logo, const QString &icon, const QString &color)
{
    // "api_url" first: the skin's first request must see the new address.
    PreferenceStore preferences;
    preferences.setString(QString::fromLatin1(SessionKeys::apiUrl), url);
    preferences.setString(QString::fromLatin1(SessionKeys::apiName), name);
    preferences.setString(QString::fromLatin1(SessionKeys::apiLogo), logo);
    preferences.setString(QString::fromLatin1(SessionKeys::apiIcon), icon);
    preferences.setString(QString::fromLatin1(SessionKeys::blackColor), color);
}

void AndroidTVLauncher2::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    m_staged->setGeometry(rect());
    m_content->setGeometry(rect());
    m_version->adjustSize();
    m_version->move(width() - 20 - m_version->width(), height() - 20 - m_version->height());
    m_version->raise();
}

void AndroidTVLauncher2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    // After the first frame the launcher takes the keys.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void AndroidTVLauncher2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace corvane
