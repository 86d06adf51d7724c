#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "support/ManualClock.h"
#include "toolkit/ImageDecoder.h"
#include "toolkit/ImageDiskCache.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/NetworkImageView.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDirIterator>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::FixtureResponse;
using test::FixtureServer;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Noise does not compress, so a file cut in half loses half of its pixels.
QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return length + type + data + crc;
}

// A valid PNG of a few hundred bytes that announces 40000 x 40000 pixels
// (6.4 GB decoded): its rows are all alike and compress to almost nothing.
QByteArray pngBomb()
{
    const QByteArray one = encoded(solid({ 64, 64 }, Qt::black), "PNG");
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(40000, header.data());
    qToBigEndian<quint32>(40000, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    const QByteArray idat = qCompress(QByteArray(4096, '\0')).mid(4); // zlib stream without Qt's length
    return one.left(8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat) + pngChunk("IEND", {});
}

class ImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(cacheDir.isValid()); }

    std::unique_ptr<ImageLoader> makeLoader(const ImageLoader::Options &base = {})
    {
        ImageLoader::Options options = base;
        options.cacheDirectory = cacheDir.path();
        return std::make_unique<ImageLoader>(options);
    }
    std::unique_ptr<NetworkImageView> makeView(ImageLoader *loader, const QSize &size = { 100, 150 })
    {
        auto view = std::make_unique<NetworkImageView>();
        view->setLoader(loader);
        view->resize(size);
        view->setFadeIn(0, QEasingCurve());
        view->setFadeOut(0, QEasingCurve());
        return view;
    }
    static bool settled(NetworkImageView &view)
    {
        return test::waitUntil([&] {
            return view.state() == NetworkImageView::State::Failed
                || view.state() == NetworkImageView::State::Loaded;
        });
    }
    int requestsFor(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    QTemporaryDir cacheDir;
    FixtureServer server;
};

TEST_F(ImageLoaderTest, PicturesOverTheBoundsShowTheErrorViewAndAreNotKept)
{
    ImageLoader::Options options;
    options.maxPictureBytes = 256 * 1024;
    options.maxPicturePixels = 300 * 300;
    auto loader = makeLoader(options);
    // Noise so that the file is as large as its pixels: about 1.2 MB.
    const QByteArray large = encoded(noise({ 640, 640 }), "PNG");
    ASSERT_GT(large.size(), 4 * options.maxPictureBytes);
    server.route("/announced.png", FixtureResponse::text(large).withContentType("image/png"));
    server.route(
        "/unannounced.png", FixtureResponse::text(large).withContentType("image/png").withoutLength());
    server.route("/bomb.png", FixtureResponse::text(pngBomb()).withContentType("image/png"));
    // A small file, but more pixels than the bound.
    server.route("/many-pixels.png",
        FixtureResponse::text(encoded(solid({ 400, 400 }, Qt::green), "PNG")).withContentType("image/png"));
    server.route("/small.png",
        FixtureResponse::text(encoded(solid({ 60, 90 }, Qt::green), "PNG")).withContentType("image/png"));
    server.route("/small-unannounced.png",
        FixtureResponse::text(encoded(solid({ 60, 90 }, Qt::green), "PNG"))
            .withContentType("image/png")
            .withoutLength());

    const struct
    {
        const char *path;
        NetworkImageView::State state;
    } cases[] = {
        { "/announced.png", NetworkImageView::State::Failed },
        { "/unannounced.png", NetworkImageView::State::Failed },
        { "/bomb.png", NetworkImageView::State::Failed },
        { "/many-pixels.png", NetworkImageView::State::Failed },
        // Within the bounds, with or without an announced length, a picture loads.
        { "/small.png", NetworkImageView::State::Loaded },
        { "/small-unannounced.png", NetworkImageView::State::Loaded },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = server.url(QString::fromLatin1(c.path));
        auto view = makeView(loader.get());
        view->setUrl(url);
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->state(), c.state);
        const bool kept = c.state == NetworkImageView::State::Loaded;
        EXPECT_EQ(!loader->cached(url).isNull(), kept);
        EXPECT_EQ(loader->diskCache()->metaData(url).isValid(), kept);
    }
    // A refused picture is asked for again by the next view, and refused again.
    auto again = makeView(loader.get());
    again->setUrl(server.url("/announced.png"));
    ASSERT_TRUE(settled(*again));
    EXPECT_EQ(again->state(), NetworkImageView::State::Failed);
    EXPECT_EQ(requestsFor("/announced.png"), 2);
}

TEST(ImageDecoder, ReadsFormatsNamedByTheirFirstBytesAndDetectsTheOthers)
{
    // A one-pixel GIF: Qt writes none.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        35);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        { "GIF", gif, { 1, 1 } },
        { "BMP", encoded(solid({ 30, 20 }, Qt::red), "BMP"), { 30, 20 } },
        { "SVG",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10"/></svg>)",
            { 40, 10 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ImageDecoder::Result result = ImageDecoder::decode(c.bytes, {}, ImageDecoder::Limits());
        ASSERT_EQ(result.outcome, ImageDecoder::Outcome::Decoded);
        EXPECT_EQ(result.image.size(), c.size);
    }
}

TEST(ImageDecoder, ReadsTheSizeFirstAndDecodesNoMoreThanTheBoxNeeds)
{
    const ImageDecoder::Limits limits;
    // A bomb is refused from its header, before any pixel is decoded.
    ImageDecoder::Result bomb = ImageDecoder::decode(pngBomb(), QSize(200, 300), limits);
    EXPECT_EQ(bomb.outcome, ImageDecoder::Outcome::TooManyPixels);
    EXPECT_EQ(bomb.original, QSize(40000, 40000));
    EXPECT_TRUE(bomb.image.isNull());

    EXPECT_EQ(ImageDecoder::decode("<html>not a picture</html>", {}, limits).outcome,
        ImageDecoder::Outcome::NotAPicture);

    const struct
    {
        const char *format;
        QSize box;
        QSize decoded;
        bool full;
    } cases[] = {
        // Covering the box, keeping the picture's shape: 2:3 into 100 x 100 is 100 x 150.
        { "JPEG", { 100, 100 }, { 100, 150 }, false },
        { "PNG", { 100, 100 }, { 100, 150 }, false },
        // Never scaled up; no box means the picture's own size.
        { "PNG", { 2000, 2000 }, { 600, 900 }, true },
        { "PNG", {}, { 600, 900 }, true },
    };
    const QImage picture = solid({ 600, 900 }, Qt::red);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " into " << c.box.width() << "x" << c.box.height());
        const ImageDecoder::Result result = ImageDecoder::decode(encoded(picture, c.format), c.box, limits);
        ASSERT_EQ(result.outcome, ImageDecoder::Outcome::Decoded);
        EXPECT_EQ(result.image.size(), c.decoded);
        EXPECT_EQ(result.full, c.full);
        EXPECT_EQ(result.image.format(), QImage::Format_RGB32);
    }
}

TEST_F(ImageLoaderTest, APictureIsDecodedAtTheSizeItIsDrawnAndAgainForALargerView)
{
    auto loader = makeLoader();
    server.route("/poster.jpg",
        FixtureResponse::text(encoded(solid({ 1200, 1800 }, Qt::red), "JPEG")).withContentType("image/jpeg"));
    const QUrl url = server.url("/poster.jpg");

    auto card = makeView(loader.get(), { 100, 150 });
    card->setUrl(url);
    ASSERT_TRUE(settled(*card));
    ASSERT_EQ(card->state(), NetworkImageView::State::Loaded);
    const QSize small = loader->cached(url).size();
    EXPECT_GE(small.width(), 100);
    EXPECT_GE(small.height(), 150);
    EXPECT_LE(small.width(), 101);

    // A detail header of the same picture gets a copy at its own size, read
    // from the disk, not the card's copy scaled up.
    auto header = makeView(loader.get(), { 400, 600 });
    header->setUrl(url);
    ASSERT_TRUE(settled(*header));
    ASSERT_TRUE(test::waitUntil([&] { return loader->cached(url).width() >= 400; }));
    EXPECT_EQ(requestsFor("/poster.jpg"), 1);

    // The card is served from the larger copy at once.
    auto second = makeView(loader.get(), { 100, 150 });
    second->setUrl(url);
    EXPECT_EQ(second->state(), NetworkImageView::State::Loaded);
}

TEST_F(ImageLoaderTest, CacheEntriesCutInHalfAreDroppedAndFetchedAgain)
{
    // JPEG decoders show a cut file as a picture grey at the bottom, so the
    // decoder alone cannot tell; PNG fails outright. A server that announces
    // no length leaves the stored copy nothing to be measured against.
    const QImage picture = noise({ 200, 300 });
    const QByteArray png = encoded(picture, "PNG");
    const QByteArray jpeg = encoded(picture, "JPEG");
    server.route("/cut.png", FixtureResponse::text(png).withContentType("image/png"));
    server.route("/cut.jpg", FixtureResponse::text(jpeg).withContentType("image/jpeg"));
    server.route("/chunked.jpg", FixtureResponse::text(jpeg).withContentType("image/jpeg").withChunkedBody());
    server.route(
        "/unannounced.jpg", FixtureResponse::text(jpeg).withContentType("image/jpeg").withoutLength());
    server.route("/unannounced.png", FixtureResponse::text(png).withContentType("image/png").withoutLength());
    const QList<QUrl> urls = { server.url("/cut.png"), server.url("/cut.jpg"), server.url("/chunked.jpg"),
        server.url("/unannounced.jpg"), server.url("/unannounced.png") };
    {
        auto loader = makeLoader();
        for (const QUrl &url : urls)
            loader->precache(url);
        ASSERT_TRUE(test::waitUntil([&] {
            return std::all_of(
                urls.begin(), urls.end(), [&](const QUrl &url) { return !loader->cached(url).isNull(); });
        }));
    }
    int damaged = 0;
    QDirIterator files(cacheDir.path(), { QStringLiteral("*.d") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.resize(file.size() / 2));
        ++damaged;
    }
    ASSERT_EQ(damaged, urls.size());

    auto restarted = makeLoader();
    for (const QUrl &url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        // Two views at once: the second joins the first's request and both end.
        auto view = makeView(restarted.get());
        auto joined = makeView(restarted.get());
        view->setUrl(url);
        joined->setUrl(url);
        ASSERT_TRUE(settled(*view));
        ASSERT_TRUE(settled(*joined));
        EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
        EXPECT_EQ(joined->state(), NetworkImageView::State::Loaded);
        // Qt sends a request again now and then when a server closes its
        // connection at the end of an answer of unannounced length.
        EXPECT_GE(requestsFor(url.path().toLatin1()), 2);
        // The whole picture, not its top half over grey.
        const QImage shown = restarted->cached(url);
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 2).rgb(),
            ImageDecoder::decode(url.path().endsWith(".png") ? png : jpeg, shown.size(), {})
                .image.pixelColor(shown.width() / 2, shown.height() - 2)
                .rgb());
    }

    // Stored whole again: the next start reads all from the disk.
    const int requests = server.requestCount();
    auto again = makeLoader();
    for (const QUrl &url : urls) {
        auto view = makeView(again.get());
        view->setUrl(url);
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
    }
    EXPECT_EQ(server.requestCount(), requests);
}

// An entry file as the stock cache lays it out, with what comes between the
// flag "saved to disk" and the flag "compressed" written by the caller.
QByteArray entryBytes(const QUrl &url, const std::function<void(QDataStream &)> &attributesAndHeaders)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(0xe8) << qint32(8) << qint32(out.version()) << url.toEncoded() << QDateTime() << QDateTime()
        << true;
    attributesAndHeaders(out);
    out << false;
    return bytes + "\x89PNG body";
}

TEST_F(ImageLoaderTest, CacheEntriesWithDamagedHeadersAreDroppedAndFetchedAgain)
{
    // Counts no file of this size can hold: the stock reader reserves room
    // for them before reading any (a 204-byte file asked for 93 GB).
    const struct
    {
        const char *path;
        std::function<void(QDataStream &)> write;
    } cases[] = {
        { "/headers.png",
            [](QDataStream &out) {
                out << quint32(0) << quint32(0x7465722f) << QByteArray("Content-Type")
                    << QByteArray("image/png");
            } },
        { "/reason-list.png",
            [](QDataStream &out) {
                out << quint32(1) << qint32(QNetworkRequest::HttpReasonPhraseAttribute)
                    << quint32(QMetaType::QStringList) << qint8(0) << quint32(0x20000000)
                    << QStringLiteral("OK") << quint32(0);
            } },
    };
    const QByteArray png = encoded(solid({ 60, 90 }, Qt::green), "PNG");
    server.route("/sound.png", FixtureResponse::text(png).withContentType("image/png"));
    for (const auto &c : cases)
        server.route(c.path, FixtureResponse::text(png).withContentType("image/png"));
    {
        auto loader = makeLoader();
        QList<QUrl> urls = { server.url("/sound.png") };
        for (const auto &c : cases)
            urls << server.url(QString::fromLatin1(c.path));
        for (const QUrl &url : urls)
            loader->precache(url);
        ASSERT_TRUE(test::waitUntil([&] {
            return std::all_of(
                urls.begin(), urls.end(), [&](const QUrl &url) { return !loader->cached(url).isNull(); });
        }));
        for (const auto &c : cases) {
            const QUrl url = server.url(QString::fromLatin1(c.path));
            QFile file(loader->diskCache()->entryFile(url));
            ASSERT_TRUE(file.exists()) << c.path;
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(entryBytes(url, c.write));
        }
    }

    auto restarted = makeLoader();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = server.url(QString::fromLatin1(c.path));
        auto view = makeView(restarted.get());
        view->setUrl(url);
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
        EXPECT_EQ(requestsFor(c.path), 2);
        // Stored again, whole.
        EXPECT_TRUE(restarted->diskCache()->metaData(url).isValid());
    }
    // A sound entry beside them is kept and read from the disk.
    auto sound = makeView(restarted.get());
    sound->setUrl(server.url("/sound.png"));
    ASSERT_TRUE(settled(*sound));
    EXPECT_EQ(sound->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(requestsFor("/sound.png"), 1);
}

TEST(ImageDecoder, TellsAPictureCutShortFromAWholeOne)
{
    const QImage picture = noise({ 64, 48 });
    for (const char *format : { "PNG", "JPEG" }) {
        SCOPED_TRACE(format);
        const QByteArray whole = encoded(picture, format);
        EXPECT_TRUE(ImageDecoder::isComplete(whole));
        EXPECT_FALSE(ImageDecoder::isComplete(whole.left(whole.size() / 2)));
        EXPECT_FALSE(ImageDecoder::isComplete(whole.left(whole.size() - 1)));
        // Only stored copies are held to it: fresh bytes decode as they come.
        ImageDecoder::Limits strict;
        strict.requireComplete = true;
        EXPECT_EQ(ImageDecoder::decode(whole.left(whole.size() - 1), {}, strict).outcome,
            ImageDecoder::Outcome::Incomplete);
        EXPECT_EQ(ImageDecoder::decode(whole, {}, strict).outcome, ImageDecoder::Outcome::Decoded);
    }
}

TEST_F(ImageLoaderTest, ManyViewsAtOnceAllGetTheirPicturesAndGoneViewsCostNoRequest)
{
    auto loader = makeLoader();
    const QByteArray poster = encoded(solid({ 30, 45 }, Qt::blue), "PNG");
    server.routePrefix("/many/", FixtureResponse::text(poster).withContentType("image/png").withDelay(20));
    std::vector<std::unique_ptr<NetworkImageView>> views;
    for (int i = 0; i < 40; ++i) {
        views.push_back(makeView(loader.get(), { 30, 45 }));
        views.back()->setUrl(server.url(QStringLiteral("/many/%1.png").arg(i)));
    }
    // Views dropped before their turn came (a list scrolled past).
    std::vector<std::unique_ptr<NetworkImageView>> gone;
    for (int i = 0; i < 20; ++i) {
        gone.push_back(makeView(loader.get(), { 30, 45 }));
        gone.back()->setUrl(server.url(QStringLiteral("/gone/%1.png").arg(i)));
    }
    gone.clear();
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(views.begin(), views.end(),
            [](const auto &view) { return view->state() == NetworkImageView::State::Loaded; });
    }));
    test::spin(100);
    int goneRequests = 0;
    for (const auto &request : server.requests())
        goneRequests += request.path.startsWith("/gone/") ? 1 : 0;
    EXPECT_EQ(goneRequests, 0);
}

TEST_F(ImageLoaderTest, PrefetchingStoresThePictureOnDiskWithoutDecodingIt)
{
    auto loader = makeLoader();
    server.route(
        "/ad.jpg", FixtureResponse::text(encoded(noise({ 320, 180 }), "JPEG")).withContentType("image/jpeg"));
    server.route("/slow.png",
        FixtureResponse::text(encoded(solid({ 40, 60 }, Qt::red), "PNG"))
            .withContentType("image/png")
            .withDelay(200));
    const QUrl ad = server.url("/ad.jpg");
    const QUrl slow = server.url("/slow.png");
    QList<QUrl> finished;
    QObject::connect(loader.get(), &ImageLoader::requestFinished, loader.get(),
        [&](const QUrl &url, bool) { finished << url; });
    loader->prefetch(ad);
    loader->prefetch(ad);
    loader->prefetch(slow);
    // A view asking while a prefetch is under way gets the picture from that request.
    auto joined = makeView(loader.get());
    joined->setUrl(slow);
    ASSERT_TRUE(settled(*joined));
    EXPECT_EQ(joined->state(), NetworkImageView::State::Loaded);
    ASSERT_TRUE(test::waitUntil([&] { return finished.contains(ad); }));
    EXPECT_TRUE(loader->cached(ad).isNull());
    EXPECT_TRUE(loader->diskCache()->metaData(ad).isValid());
    EXPECT_EQ(requestsFor("/ad.jpg"), 1);
    EXPECT_EQ(requestsFor("/slow.png"), 1);

    // Shown later, it comes from the disk.
    auto shown = makeView(loader.get());
    shown->setUrl(ad);
    ASSERT_TRUE(settled(*shown));
    EXPECT_EQ(shown->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(requestsFor("/ad.jpg"), 1);
}

// A host that drips its pictures a byte at a time: its pictures fail at their
// deadline, it holds only its share of the request slots meanwhile, and the
// pictures of another host arrive as usual.
TEST_F(ImageLoaderTest, ADrippingHostHoldsOnlyItsShareAndItsPicturesFailAtTheDeadline)
{
    test::ManualClock clock;
    // Shorter than the wait before a failed picture is asked for again, so
    // the second deadline falls before the first views ask again.
    ImageLoader::Options options;
    options.transferDeadlineMs = ImageLoader::retryFailedAfterMs * 2 / 3;
    auto loader = makeLoader(options);
    const QByteArray poster = encoded(solid({ 40, 60 }, Qt::blue), "PNG");
    server.routePrefix("/drip/", FixtureResponse::text(poster).withContentType("image/png").withDrip(1, 500));
    FixtureServer other;
    other.routePrefix("/ok/", FixtureResponse::text(poster).withContentType("image/png"));

    const int dripping = ImageLoader::maxRequestsPerHost + 2;
    std::vector<std::unique_ptr<NetworkImageView>> slow;
    for (int i = 0; i < dripping; ++i) {
        slow.push_back(makeView(loader.get(), { 40, 60 }));
        slow.back()->setUrl(server.url(QStringLiteral("/drip/%1.png").arg(i)));
    }
    // Asked for after the dripping ones, more than the slots the slow host leaves.
    std::vector<std::unique_ptr<NetworkImageView>> ordinary;
    for (int i = 0; i < ImageLoader::maxRequestsRunning; ++i) {
        ordinary.push_back(makeView(loader.get(), { 40, 60 }));
        ordinary.back()->setUrl(other.url(QStringLiteral("/ok/%1.png").arg(i)));
    }
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(ordinary.begin(), ordinary.end(),
            [](const auto &view) { return view->state() == NetworkImageView::State::Loaded; });
    }));
    ASSERT_TRUE(server.waitForRequests(ImageLoader::maxRequestsPerHost));
    test::spin(100);
    EXPECT_EQ(server.requestCount(), ImageLoader::maxRequestsPerHost);
    for (const auto &view : slow)
        EXPECT_EQ(view->state(), NetworkImageView::State::Loading);

    // The deadline ends the first four; the other two take their slots and
    // end at theirs, each with the error view.
    const auto failed = [&] {
        return std::count_if(slow.begin(), slow.end(),
            [](const auto &view) { return view->state() == NetworkImageView::State::Failed; });
    };
    clock.advance(loader->options().transferDeadlineMs);
    ASSERT_TRUE(test::waitUntil([&] { return failed() == ImageLoader::maxRequestsPerHost; }));
    ASSERT_TRUE(server.waitForRequests(dripping));
    clock.advance(loader->options().transferDeadlineMs);
    ASSERT_TRUE(test::waitUntil([&] { return failed() == dripping; }));
    EXPECT_EQ(loader->requestsRunning(), 0);
    EXPECT_EQ(server.requestCount(), dripping);
    // Nothing of a cut-off picture is stored to be shown in part later.
    EXPECT_FALSE(loader->diskCache()->metaData(server.url("/drip/0.png")).isValid());
}

// Two hosts that drip their pictures hold every slot between them; a third
// host that answers at once still gets its share, so its pictures (the first
// row of a home) come at once rather than after the slow ones' deadlines.
TEST_F(ImageLoaderTest, SlowHostsHoldingEverySlotDoNotKeepAHostThatAnswersWaiting)
{
    // The deadlines stand still: only the share can let the third host in.
    test::ManualClock clock;
    auto loader = makeLoader();
    const QByteArray poster = encoded(solid({ 40, 60 }, Qt::blue), "PNG");
    const FixtureResponse drip = FixtureResponse::text(poster).withContentType("image/png").withDrip(1, 500);
    FixtureServer second;
    FixtureServer answering;
    answering.routePrefix("/ok/", FixtureResponse::text(poster).withContentType("image/png"));

    std::vector<std::unique_ptr<NetworkImageView>> slow;
    for (FixtureServer *host : { &server, &second }) {
        host->routePrefix("/drip/", drip);
        // More than the host's slots: some wait in its queue.
        for (int i = 0; i < ImageLoader::maxRequestsPerHost + 2; ++i) {
            slow.push_back(makeView(loader.get(), { 40, 60 }));
            slow.back()->setUrl(host->url(QStringLiteral("/drip/%1.png").arg(i)));
        }
    }
    ASSERT_TRUE(server.waitForRequests(ImageLoader::maxRequestsPerHost));
    ASSERT_TRUE(second.waitForRequests(ImageLoader::maxRequestsPerHost));
    ASSERT_EQ(loader->requestsRunning(), ImageLoader::maxRequestsRunning);

    std::vector<std::unique_ptr<NetworkImageView>> row;
    for (int i = 0; i < ImageLoader::maxRequestsRunning; ++i) {
        row.push_back(makeView(loader.get(), { 40, 60 }));
        row.back()->setUrl(answering.url(QStringLiteral("/ok/%1.png").arg(i)));
    }
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(row.begin(), row.end(),
            [](const auto &view) { return view->state() == NetworkImageView::State::Loaded; });
    }));
    // The slow hosts kept their slots and their queues.
    EXPECT_EQ(server.requestCount(), ImageLoader::maxRequestsPerHost);
    EXPECT_EQ(second.requestCount(), ImageLoader::maxRequestsPerHost);
    for (const auto &view : slow)
        EXPECT_EQ(view->state(), NetworkImageView::State::Loading);
    EXPECT_EQ(loader->requestsRunning(), ImageLoader::maxRequestsRunning);
}

// Forty hosts that drip their pictures or hold them half sent: however many
// hosts there are, no more than twice the slots run at once, and a host that
// answers, asked for after they took every slot, still gets its pictures at
// once. The slow ones give way only for the while and get their turn back.
TEST_F(ImageLoaderTest, ManySlowHostsStayUnderTheCeilingAndDoNotKeepAHostThatAnswersWaiting)
{
    // The deadlines stand still: nothing but the loader's own rules frees a slot.
    test::ManualClock clock;
    auto loader = makeLoader();
    const QByteArray poster = encoded(solid({ 40, 60 }, Qt::blue), "PNG");
    const FixtureResponse picture = FixtureResponse::text(poster).withContentType("image/png");
    const int ceiling = 2 * ImageLoader::maxRequestsRunning;
    int peak = 0;
    const auto inFlight = [&] {
        peak = std::max(peak, loader->requestsRunning());
        return loader->requestsRunning();
    };

    std::vector<std::unique_ptr<FixtureServer>> hosts;
    std::vector<std::unique_ptr<NetworkImageView>> slow;
    for (int h = 0; h < 40; ++h) {
        hosts.push_back(std::make_unique<FixtureServer>());
        hosts.back()->routePrefix(
            "/slow/", h % 2 ? picture.withDrip(1, 1000) : picture.withHoldAfter(16, "never"));
        for (int i = 0; i < 2; ++i) {
            slow.push_back(makeView(loader.get(), { 40, 60 }));
            slow.back()->setUrl(hosts.back()->url(QStringLiteral("/slow/%1.png").arg(i)));
        }
    }
    const auto slowRequests = [&] {
        int count = 0;
        for (const auto &host : hosts)
            count += host->requestCount();
        return count;
    };
    ASSERT_TRUE(test::waitUntil([&] { return slowRequests() >= ceiling; }));
    test::spin(200);
    EXPECT_LE(inFlight(), ceiling);
    EXPECT_EQ(slowRequests(), inFlight());

    FixtureServer answering;
    answering.routePrefix("/ok/", picture);
    std::vector<std::unique_ptr<NetworkImageView>> row;
    for (int i = 0; i < ImageLoader::maxRequestsRunning; ++i) {
        row.push_back(makeView(loader.get(), { 40, 60 }));
        row.back()->setUrl(answering.url(QStringLiteral("/ok/%1.png").arg(i)));
    }
    ASSERT_TRUE(test::waitUntil([&] {
        inFlight();
        return std::all_of(row.begin(), row.end(),
            [](const auto &view) { return view->state() == NetworkImageView::State::Loaded; });
    }));
    EXPECT_EQ(answering.requestCount(), ImageLoader::maxRequestsRunning);
    // The transfers that gave way start again: the slots are all slow again.
    EXPECT_TRUE(test::waitUntil([&] { return inFlight() == ceiling; }));
    test::spin(200);
    EXPECT_EQ(inFlight(), ceiling);
    EXPECT_LE(peak, ceiling);
    for (const auto &view : slow)
        EXPECT_EQ(view->state(), NetworkImageView::State::Loading);
}

// A screen remembers the pictures that failed in it: one that will fail again
// until the screen asks again, one that may pass for 30 s from its failure.
// Views built anew for the address meanwhile (a carousel's pages) show the
// error view at once, without a request.
TEST_F(ImageLoaderTest, AScreenRemembersFailuresThatLastUntilItAsksAgainAndOthersForThirtySeconds)
{
    test::ManualClock clock;
    auto loader = makeLoader();
    const QByteArray picture = encoded(solid({ 40, 60 }, Qt::blue), "PNG");
    server.route("/missing.png", FixtureResponse::text("", 404));
    server.route("/gone.png", FixtureResponse::text("", 410));
    server.route("/loop.png", FixtureResponse::text("", 302).withHeader("Location", "/loop.png"));
    server.route("/page.png", FixtureResponse::text("<html></html>").withContentType("text/html"));
    server.route("/huge.png", FixtureResponse::text(pngBomb()).withContentType("image/png"));
    server.route("/busy.png", FixtureResponse::text("", 503));
    server.route("/error.png", FixtureResponse::text("", 500));
    server.route("/dropped.png", FixtureResponse::dropped());
    server.route("/stalled.png", FixtureResponse::stalled());
    quint16 closedPort = 0;
    {
        FixtureServer closed;
        closedPort = closed.port();
    }
    QUrl refused = server.url("/refused.png");
    refused.setPort(closedPort);
    struct Case
    {
        const char *name;
        QUrl url;
        bool lasting;
        bool timesOut = false;
    };
    const QList<Case> cases = {
        { "not found", server.url("/missing.png"), true },
        { "gone", server.url("/gone.png"), true },
        { "a redirect loop", server.url("/loop.png"), true },
        { "not a picture", server.url("/page.png"), true },
        { "too many pixels", server.url("/huge.png"), true },
        { "busy", server.url("/busy.png"), false },
        { "a server error", server.url("/error.png"), false },
        { "a connection dropped", server.url("/dropped.png"), false },
        { "a connection refused", refused, false },
        { "the deadline", server.url("/stalled.png"), false, true },
    };
    int asked = 0;
    QUrl watched;
    QObject::connect(loader.get(), &ImageLoader::requestFinished, loader.get(),
        [&](const QUrl &url, bool) { asked += url == watched ? 1 : 0; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        watched = c.url;
        asked = 0;
        QWidget screen;
        ImageLoader::setFailureScope(&screen);
        // A view, as a carousel builds one for a page that comes into view;
        // `asks`: its request goes out.
        const auto show = [&](QObject *scope, bool asks) {
            auto view = makeView(loader.get(), { 40, 60 });
            view->setParent(static_cast<QWidget *>(scope));
            view->setUrl(c.url);
            if (asks && c.timesOut) {
                EXPECT_TRUE(test::waitUntil([&] { return loader->requestsRunning() == 1; }));
                clock.advance(loader->options().transferDeadlineMs);
            }
            EXPECT_TRUE(settled(*view));
            EXPECT_EQ(view->state(), NetworkImageView::State::Failed);
        };
        show(&screen, true);
        ASSERT_EQ(asked, 1);
        show(&screen, false);
        EXPECT_EQ(asked, 1);
        clock.advance(ImageLoader::retryFailedAfterMs - 1);
        show(&screen, false);
        EXPECT_EQ(asked, 1);
        clock.advance(1);
        show(&screen, !c.lasting);
        EXPECT_EQ(asked, c.lasting ? 1 : 2);
        // The screen's "Try again" or a new filter asks for each again.
        ImageLoader::askAgain(&screen);
        show(&screen, true);
        EXPECT_EQ(asked, c.lasting ? 2 : 3);
        show(&screen, false);
        EXPECT_EQ(asked, c.lasting ? 2 : 3);
        // A view outside any screen is not held to what a screen remembers.
        show(nullptr, true);
        EXPECT_EQ(asked, c.lasting ? 3 : 4);
    }
    // One that may pass and passes shows.
    server.route("/busy.png", FixtureResponse::text(picture).withContentType("image/png"));
    QWidget screen;
    ImageLoader::setFailureScope(&screen);
    auto view = makeView(loader.get(), { 40, 60 });
    view->setParent(&screen);
    view->setUrl(server.url("/busy.png"));
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
}

// A view showing a failure that may pass asks again by itself while it lives:
// 30 s after the failure, then after waits that double up to 5 min, and
// shows the picture once the server has it. Views of one address in two
// screens ask once per try; the error view stays meanwhile, and they tell
// their failure once. A failure that will happen again is never asked again,
// and views that go take their waits with them.
TEST_F(ImageLoaderTest, ViewsAskAgainAfterGrowingWaitsForFailuresThatMayPassOnly)
{
    test::ManualClock clock;
    // Generous: a loaded machine running sanitized builds answers slowly.
    constexpr int answerMs = 30000;
    auto loader = makeLoader();
    const FixtureResponse picture = FixtureResponse::png(solid({ 40, 60 }, Qt::blue));
    server.route("/loop.png", FixtureResponse::text("", 302).withHeader("Location", "/loop.png"));
    quint16 closedPort = 0;
    {
        FixtureServer closed;
        closedPort = closed.port();
    }
    struct Case
    {
        const char *name;
        FixtureResponse failing;
        bool lasting;
        bool timesOut = false;
        bool refused = false; // no server behind the address, so it never comes back here
    };
    const QList<Case> cases = {
        { "not found", FixtureResponse::text("", 404), true },
        { "forbidden", FixtureResponse::text("", 403), true },
        { "a redirect loop", FixtureResponse::text("", 302).withHeader("Location", "/loop.png"), true },
        { "a redirect to a refused scheme",
            FixtureResponse::text("", 302).withHeader("Location", "ftp://127.0.0.1/x.png"), true },
        { "not a picture", FixtureResponse::text("<html></html>").withContentType("text/html"), true },
        { "too many pixels", FixtureResponse::text(pngBomb()).withContentType("image/png"), true },
        { "busy", FixtureResponse::text("", 503), false },
        { "a server error", FixtureResponse::text("", 500), false },
        { "a request time-out", FixtureResponse::text("", 408), false },
        { "too many requests", FixtureResponse::text("", 429), false },
        { "a connection dropped", FixtureResponse::dropped(), false },
        { "the deadline", FixtureResponse::stalled(), false, true },
        { "a connection refused", {}, false, false, true },
    };
    // 30 s, then doubled up to 5 min.
    const QList<int> waits = { 30000, 60000, 120000, 240000, 300000, 300000 };
    EXPECT_EQ(waits.first(), ImageLoader::retryFailedAfterMs);
    EXPECT_EQ(waits.last(), ImageLoader::longestRetryWaitMs);
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/kind/%1/picture.png").arg(i);
        auto answering = std::make_shared<std::atomic<bool>>(false);
        server.routeHandler(path.toLatin1(), [answering, failing = c.failing, picture](const auto &) {
            return *answering ? picture : failing;
        });
        QUrl url = server.url(path);
        if (c.refused)
            url.setPort(closedPort);
        int asked = 0;
        const QMetaObject::Connection counting = QObject::connect(loader.get(), &ImageLoader::requestFinished,
            loader.get(), [&](const QUrl &finished, bool) { asked += finished == url ? 1 : 0; });

        // Three views on one screen, one on another.
        QWidget home;
        QWidget detail;
        ImageLoader::setFailureScope(&home);
        ImageLoader::setFailureScope(&detail);
        std::vector<std::unique_ptr<NetworkImageView>> views;
        for (QWidget *screen : { &home, &home, &home, &detail }) {
            views.push_back(makeView(loader.get(), { 40, 60 }));
            views.back()->setParent(screen);
            views.back()->setUrl(url);
        }
        QSignalSpy toldFailure(views.front().get(), &NetworkImageView::loadFailed);
        const auto allIn = [&](NetworkImageView::State state) {
            return std::all_of(
                views.begin(), views.end(), [state](const auto &view) { return view->state() == state; });
        };
        // One try: its request, and its failure or picture; `before`: the
        // requests finished before it.
        const auto tryOnce = [&](int before) {
            if (c.timesOut && !*answering) {
                ASSERT_TRUE(test::waitUntil([&] { return loader->requestsRunning() == 1; }, answerMs));
                clock.advance(loader->options().transferDeadlineMs);
            }
            ASSERT_TRUE(test::waitUntil([&] { return asked > before; }, answerMs));
            ASSERT_TRUE(test::waitUntil([&] { return loader->requestsRunning() == 0; }, answerMs));
            // The finished transfer's deadline goes with it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Whether a request went out once the views asked (a turn later);
        // it may have ended already.
        const auto requested = [&](int before) {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return loader->requestsRunning() > 0 || asked > before;
        };
        // No request goes out before `ms` has passed, one when it has.
        const auto nextTryAfter = [&](int ms) {
            const int before = asked;
            clock.advance(ms - 1);
            EXPECT_FALSE(requested(before));
            clock.advance(1);
            if (c.lasting) {
                EXPECT_FALSE(requested(before));
            } else {
                EXPECT_TRUE(test::waitUntil([&] { return requested(before); }, answerMs));
                tryOnce(before);
            }
            EXPECT_EQ(asked, before + (c.lasting ? 0 : 1));
        };

        tryOnce(0);
        ASSERT_TRUE(allIn(NetworkImageView::State::Failed));
        ASSERT_EQ(asked, 1);
        if (c.lasting) {
            EXPECT_EQ(clock.pending(), 0);
        }
        for (const int wait : waits) {
            nextTryAfter(wait);
            EXPECT_TRUE(allIn(NetworkImageView::State::Failed));
        }
        EXPECT_EQ(asked, c.lasting ? 1 : 1 + int(waits.size()));
        EXPECT_EQ(toldFailure.count(), 1);

        // The home's views go; the detail's still asks, and shows the
        // picture once the server has it.
        views.erase(views.begin(), views.begin() + 3);
        if (!c.lasting && !c.refused) {
            *answering = true;
            nextTryAfter(waits.last());
            EXPECT_TRUE(allIn(NetworkImageView::State::Loaded));
        }
        // Nothing waits once the views are gone, or have their picture.
        views.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(clock.pending(), 0);
        const int before = asked;
        clock.advance(2 * waits.last());
        EXPECT_FALSE(requested(before));
        QObject::disconnect(counting);
    }
}

// A transfer nobody waits for any more stops at once and frees its slot: the
// views are gone, have moved on to another address, or the screen that
// fetched pictures ahead is gone.
TEST_F(ImageLoaderTest, TransfersNoLiveViewWantsAreAborted)
{
    auto loader = makeLoader();
    const QByteArray poster = encoded(solid({ 40, 60 }, Qt::blue), "PNG");
    server.routePrefix("/drip/", FixtureResponse::text(poster).withContentType("image/png").withDrip(1, 500));
    server.routePrefix("/ok/", FixtureResponse::text(poster).withContentType("image/png"));

    std::vector<std::unique_ptr<NetworkImageView>> views;
    for (int i = 0; i < 2; ++i) {
        views.push_back(makeView(loader.get(), { 40, 60 }));
        views.back()->setUrl(server.url(QStringLiteral("/drip/view%1.png").arg(i)));
    }
    auto movedOn = makeView(loader.get(), { 40, 60 });
    movedOn->setUrl(server.url("/drip/before.png"));
    auto screen = std::make_unique<QObject>();
    loader->prefetch(server.url("/drip/ahead.png"), screen.get());
    ASSERT_TRUE(server.waitForRequests(4));
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnections() == 4; }));
    EXPECT_EQ(loader->requestsRunning(), 4);

    views.clear();
    screen.reset();
    // The server sees their connections closed; the view still showing its
    // picture keeps its transfer.
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnections() == 1; }));
    EXPECT_EQ(loader->requestsRunning(), 1);
    movedOn->setUrl(server.url("/ok/after.png"));
    ASSERT_TRUE(settled(*movedOn));
    EXPECT_EQ(movedOn->state(), NetworkImageView::State::Loaded);
    EXPECT_TRUE(test::waitUntil([&] { return loader->requestsRunning() == 0; }));

    // A view rebuilt at once for the same address (a row redrawn) keeps the
    // transfer it joins.
    auto first = makeView(loader.get(), { 40, 60 });
    first->setUrl(server.url("/drip/kept.png"));
    ASSERT_TRUE(server.waitForRequests(6));
    first.reset();
    auto second = makeView(loader.get(), { 40, 60 });
    second->setUrl(server.url("/drip/kept.png"));
    test::spin(100);
    EXPECT_EQ(loader->requestsRunning(), 1);
    EXPECT_EQ(second->state(), NetworkImageView::State::Loading);
}

} // namespace
} // namespace corvane
