#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>

namespace corvane::test {
class FixtureServer;
}

namespace corvane::demo {

class DemoCatalogue;
class DemoPictures;

// The demo's answers on a fixture server: the directory server's three
// requests, one REST catalogue that every service of the directory points
// at, the pictures, web pages and the QR-code image. The demo program adds
// its media; tests add or override routes of their own on the same server
// (the latest matching route wins).
//
//   FixtureServer server;
//   DemoService demo(server);
//   server.route("/api/services", FixtureResponse::json("[]")); // an empty directory
//
// "/demo/catalogue/down" makes the catalogue refuse every request (503) until
// "/demo/catalogue/up", while the directory keeps answering: a person walking
// the screens reaches their try-again panels and then a retry that succeeds.
// "/demo/pictures/down" makes the pictures refuse every request (503) until
// "/demo/pictures/up": a picture server down for a moment, whose pictures
// the open screens ask for again by themselves.
class DemoService
{
public:
    struct Service
    {
        QString name;
        QString icon;
        QString color;
    };

    // Pictures are kept in `pictureFolder` when one is given, else in memory.
    explicit DemoService(test::FixtureServer &server, const QString &pictureFolder = {});
    ~DemoService();
    DemoService(const DemoService &) = delete;
    DemoService &operator=(const DemoService &) = delete;

    // The directory's services, in the order it lists them.
    static QList<Service> services();
    // The catalogue's address as the launcher stores it ("http://127.0.0.1:PORT/api/").
    QString apiUrl() const;
    QByteArray directoryJson() const { return m_directory; }
    QByteArray advertisementsJson() const { return m_advertisements; }

    // What "/demo/pictures/down" and "/demo/pictures/up" do.
    void setPicturesDown(bool down) { *m_picturesDown = down; }

    DemoCatalogue &catalogue() { return *m_catalogue; }
    std::shared_ptr<DemoPictures> pictures() const { return m_pictures; }

private:
    QString m_base;
    // Shared with the server's handlers, which may outlive this object by a request.
    std::shared_ptr<DemoPictures> m_pictures;
    std::shared_ptr<DemoCatalogue> m_catalogue;
    std::shared_ptr<std::atomic<bool>> m_catalogueDown = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_picturesDown = std::make_shared<std::atomic<bool>>(false);
    QByteArray m_directory;
    QByteArray m_advertisements;
};

} // namespace corvane::demo
