/*
 * Drives the picture view, its loader and its disk cache end to end against a fixture server. Each
 * test gets its own cache folder, server and loader; a view is tied to a loader, given an address,
 * left to settle while events run, then rendered so that single pixels can be compared. The
 * server's request count tells where a picture came from: if it has not grown, memory or disk
 * supplied it. A second loader on the same folder shares the disk but not the memory, and so plays
 * the part of an application restart.
 */
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/FadeInImage.h"
#include "toolkit/ImageDiskCache.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/NetworkImageView.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::FixtureResponse;
using test::FixtureServer;

// Encodes in memory through a QBuffer, so the fixtures need no picture files.
QByteArray png(const QSize &size, const QColor &color, bool noisy = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    if (noisy) {
        // Noise does not compress, so the stored size is predictable.
        QRandomGenerator random(size.width());
        // The seed is the width, so equal sizes give equal bytes on every run. 100 x 100 pixels of
        // three random bytes come to about 30,000 bytes; the OR keeps each pixel opaque.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Renders without the window background onto a transparent image, so alpha 0 means that the view
// painted nothing there. The checks for clipped corners and empty bands rely on this.
QImage shown(NetworkImageView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class NetworkImageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheDir.isValid());
        // Twice as wide as high, so that cover and contain give different results in the square
        // test views.
        server.route("/red.png",
            FixtureResponse(FixtureResponse::text(png({ 200, 100 }, Qt::red))).withContentType("image/png"));
        server.route(
            "/blue.png", FixtureResponse::text(png({ 50, 50 }, Qt::blue)).withContentType("image/png"));
        // Labelled as a PNG but not decodable: the failure comes from decoding, not from the
        // transfer.
        server.route("/broken.png", FixtureResponse::text("not a picture").withContentType("image/png"));
        server.route("/dropped.png", FixtureResponse::dropped());
        loader = makeLoader();
    }
    // Each call uses the same folder, so a later loader finds what an earlier one stored.
    std::unique_ptr<ImageLoader> makeLoader(qint64 maxDisk = 50 * 1024 * 1024)
    {
        ImageLoader::Options options;
        options.cacheDirectory = cacheDir.path();
        options.maxDiskBytes = maxDisk;
        return std::make_unique<ImageLoader>(options);
    }
    // The view gets a plain pointer to the loader. Tests declare the loader first, so that the
    // view is destroyed before it. The short fades keep the tests quick.
    std::unique_ptr<NetworkImageView> makeView(ImageLoader *with)
    {
        auto view = std::make_unique<NetworkImageView>();
        view->setLoader(with);
        view->resize(100, 100);
        view->setFadeIn(60, QEasingCurve(QEasingCurve::InQuad));
        view->setFadeOut(60, QEasingCurve(QEasingCurve::OutQuad));
        return view;
    }
    // Waits for full opacity because colours are still mixed during a fade. A failure also counts
    // as settled, so callers check the state afterwards; false means that the wait ran out.
    bool settled(NetworkImageView &view)
    {
        return test::waitUntil([&] {
            return view.state() == NetworkImageView::State::Failed
                || (view.state() == NetworkImageView::State::Loaded && view.imageOpacity() >= 1.0);
        });
    }

    QTemporaryDir cacheDir;
    FixtureServer server;
    std::unique_ptr<ImageLoader> loader;
};

TEST_F(NetworkImageViewTest, LoadsCoversAndClipsRoundThenServesFromMemoryAndDisk)
{
    auto view = makeView(loader.get());
    view->setClip(NetworkImageView::Clip::Rounded, 20);
    view->setPlaceholder(ImageStandIn::color(Qt::green));
    view->setUrl(server.url("/red.png"));
    // No events have run since setUrl(), so no reply can have arrived: the view has to be loading
    // and showing its placeholder already.
    EXPECT_EQ(view->state(), NetworkImageView::State::Loading);
    EXPECT_EQ(shown(*view).pixelColor(50, 50), QColor(Qt::green));
    ASSERT_TRUE(settled(*view));
    ASSERT_EQ(view->state(), NetworkImageView::State::Loaded);
    // The result is not asserted, since the pixel checks below report a colour that never came.
    test::waitUntil([&] { return shown(*view).pixelColor(50, 50) == QColor(Qt::red); });
    const QImage image = shown(*view);
    // Cover: the 2:1 picture fills the square; the rounded corner stays clear.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
    // Cover scales by max(100/200, 100/100) = 1, so the picture reaches the top row; contain would
    // leave it empty. The corner pixel lies about 28 from the centre of its arc at (20, 20),
    // outside the radius of 20.
    EXPECT_EQ(image.pixelColor(50, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(server.requestCount(), 1);

    // Another view of the same address: from memory, at once, no fade, no request.
    auto again = makeView(loader.get());
    again->setUrl(server.url("/red.png"));
    // Checked without waiting: a memory hit has to finish inside setUrl().
    EXPECT_EQ(again->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(again->imageOpacity(), 1.0);

    // A new loader on the same cache folder: from disk, still no request.
    auto fresh = makeLoader();
    auto fromDisk = makeView(fresh.get());
    fromDisk->setUrl(server.url("/red.png"));
    ASSERT_TRUE(settled(*fromDisk));
    EXPECT_EQ(fromDisk->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(NetworkImageViewTest, MissingOrFailingAddressesShowTheErrorView)
{
    // A mix of addresses without a host, replies that bring no picture and a connection that
    // cannot be made. All have to end in the same state.
    const QUrl cases[] = {
        QUrl(),
        server.url("/missing.png"),
        server.url("/broken.png"),
        server.url("/dropped.png"),
        QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("http://")),
        QUrl(QStringLiteral("http://127.0.0.1:1/refused.png")),
    };
    for (const QUrl &url : cases) {
        SCOPED_TRACE(url.toString().toStdString());
        // A new view for each address, so that a failure left from the previous one cannot satisfy
        // the wait.
        auto view = makeView(loader.get());
        view->setErrorView(ImageStandIn::color(Qt::magenta));
        view->setUrl(url);
        ASSERT_TRUE(settled(*view));
        EXPECT_EQ(view->state(), NetworkImageView::State::Failed);
        // settled() returns as soon as the state is Failed, so the error view has to be visible by
        // then, with no further wait.
        EXPECT_EQ(shown(*view).pixelColor(50, 50), QColor(Qt::magenta));
    }
    // The broken entry does not stay in the disk cache to fail again.
    EXPECT_FALSE(loader->diskCache()->metaData(server.url("/broken.png")).isValid());
}

TEST_F(NetworkImageViewTest, AStoredPictureThatNoLongerDecodesIsFetchedAgain)
{
    loader->precache(server.url("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return !loader->cached(server.url("/red.png")).isNull(); }));
    // Cut the stored picture short after its first 100 bytes, header intact.
    int damaged = 0;
    QDirIterator files(cacheDir.path(), { QStringLiteral("*.d") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The stored file holds other data before the picture. Searching for the PNG signature
        // finds where the picture begins, so the cut leaves that leading part whole.
        const qsizetype picture = file.readAll().indexOf("\x89PNG");
        ASSERT_GT(picture, 0);
        ASSERT_TRUE(file.resize(picture + 100));
        ++damaged;
    }
    // Without this, a search that matched no file would leave the rest of the test running on an
    // undamaged cache.
    ASSERT_EQ(damaged, 1);

    auto restarted = makeLoader();
    auto view = makeView(restarted.get());
    view->setUrl(server.url("/red.png"));
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
    // One request from precaching and one after the stored copy failed to decode; the view never
    // ends up Failed.
    EXPECT_EQ(server.requestCount(), 2);

    // Stored whole again: the next start reads it from the disk.
    auto again = makeLoader();
    auto fromDisk = makeView(again.get());
    fromDisk->setUrl(server.url("/red.png"));
    ASSERT_TRUE(settled(*fromDisk));
    EXPECT_EQ(fromDisk->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(NetworkImageViewTest, ContainAndFitWidthAndCircle)
{
    auto view = makeView(loader.get());
    view->setFit(NetworkImageView::Fit::Contain);
    view->setUrl(server.url("/red.png"));
    ASSERT_TRUE(settled(*view));
    test::waitUntil([&] { return shown(*view).pixelColor(50, 50) == QColor(Qt::red); });
    QImage image = shown(*view);
    // 200 x 100 inside 100 x 100: a band 50 high in the middle.
    EXPECT_EQ(image.pixelColor(50, 20).alpha(), 0);
    // Contain scales by min(100/200, 100/100) = 0.5, giving 100 x 50. With (100 - 50) / 2 = 25
    // rows free above, the band covers rows 25 to 74.
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 80).alpha(), 0);

    // After a resize the picture is scaled again once the size holds still.
    view->setFit(NetworkImageView::Fit::FitWidth);
    view->resize(100, 200);
    // At 100 wide the picture is 50 high and sits in rows 75 to 124 of 200. Both pixels are read
    // from one rendering, so they describe the same moment.
    ASSERT_TRUE(test::waitUntil([&] {
        image = shown(*view);
        return image.pixelColor(50, 100) == QColor(Qt::red) && image.pixelColor(50, 60).alpha() == 0;
    }));

    view->resize(100, 100);
    view->setFit(NetworkImageView::Fit::Cover);
    view->setClip(NetworkImageView::Clip::Circle);
    // The pixel at (8, 8) is about 59 from the centre, outside a circle of radius 50. Cover alone
    // would paint it red.
    ASSERT_TRUE(test::waitUntil([&] {
        image = shown(*view);
        return image.pixelColor(50, 50) == QColor(Qt::red) && image.pixelColor(8, 8).alpha() == 0;
    }));
}

TEST_F(NetworkImageViewTest, WithoutTheDiskCacheNothingIsStored)
{
    auto view = makeView(loader.get());
    // Set before setUrl(), which starts the load.
    view->setUseDiskCache(false);
    view->setUrl(server.url("/blue.png"));
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
    EXPECT_FALSE(loader->diskCache()->metaData(server.url("/blue.png")).isValid());
    EXPECT_FALSE(loader->cached(server.url("/blue.png")).isNull());
}

TEST_F(NetworkImageViewTest, WithoutTheMemoryCacheOnlyTheViewKeepsThePicture)
{
    auto view = makeView(loader.get());
    view->setUseMemoryCache(false);
    view->setUrl(server.url("/blue.png"));
    ASSERT_TRUE(settled(*view));
    EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
    EXPECT_EQ(shown(*view).pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_TRUE(loader->cached(server.url("/blue.png")).isNull());

    // The disk still has it, and a view that keeps it puts it in memory.
    auto keeping = makeView(loader.get());
    keeping->setUrl(server.url("/blue.png"));
    ASSERT_TRUE(settled(*keeping));
    // Still the first view's request: the second view was served from the disk.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(loader->cached(server.url("/blue.png")).isNull());
}

TEST_F(NetworkImageViewTest, PrecachingFetchesOnceAndViewsShowAtOnce)
{
    // Both calls come before any event is handled, so the second meets the first still under way
    // and must not send its own request.
    loader->precache(server.url("/blue.png"));
    loader->precache(server.url("/blue.png"));
    ASSERT_TRUE(test::waitUntil([&] { return !loader->cached(server.url("/blue.png")).isNull(); }));
    EXPECT_EQ(server.requestCount(), 1);
    auto view = makeView(loader.get());
    view->setUrl(server.url("/blue.png"));
    EXPECT_EQ(view->state(), NetworkImageView::State::Loaded);
}

TEST_F(NetworkImageViewTest, AViewGoneOrRepointedWhileLoadingIsNotCalledBack)
{
    server.route("/slow.png",
        FixtureResponse::text(png({ 20, 20 }, Qt::red)).withContentType("image/png").withDelay(200));
    {
        // This view is destroyed at the end of the block, while its request is still waiting for
        // the delayed reply.
        auto view = makeView(loader.get());
        view->setUrl(server.url("/slow.png"));
    }
    auto view = makeView(loader.get());
    view->setUrl(server.url("/slow.png"));
    view->setUrl(server.url("/blue.png"));
    ASSERT_TRUE(settled(*view));
    // Outlasts the 200 ms delay, so the slow reply has had time to arrive. If it still reached the
    // view, the centre would turn red.
    test::spin(400);
    EXPECT_EQ(view->url(), server.url("/blue.png"));
    EXPECT_EQ(shown(*view).pixelColor(50, 50), QColor(Qt::blue));
}

TEST_F(NetworkImageViewTest, TheFullDiskCacheDropsTheLeastRecentlyUsedFirst)
{
    // Three pictures of about 30 kB in a cache of 80 kB.
    for (const char *name : { "/a.png", "/b.png", "/c.png" })
        server.route(
            name, FixtureResponse::text(png({ 100, 100 }, Qt::gray, true)).withContentType("image/png"));
    // 81,920 bytes hold two of the pictures, about 60 kB, but not three, about 90 kB.
    auto small = makeLoader(80 * 1024);
    // Loads without a view and waits for the callback. The image is ignored, so true says only
    // that the load ended.
    auto fetch = [&](const char *path) {
        bool done = false;
        small->load(server.url(QString::fromLatin1(path)), nullptr, [&](const QImage &) { done = true; });
        return test::waitUntil([&] { return done; });
    };
    ASSERT_TRUE(fetch("/a.png"));
    ASSERT_TRUE(fetch("/b.png"));
    // Read a again from disk, so b becomes the oldest use.
    small->clearMemoryCache();
    ASSERT_TRUE(fetch("/a.png"));
    // Reading a from disk sent no request, yet it has to count as a use.
    EXPECT_EQ(server.requestCount(), 2);
    ASSERT_TRUE(fetch("/c.png"));
    ImageDiskCache *cache = small->diskCache();
    EXPECT_TRUE(cache->metaData(server.url("/a.png")).isValid());
    // Dropping by age of storing would have removed a, which was stored first.
    EXPECT_FALSE(cache->metaData(server.url("/b.png")).isValid());
    EXPECT_TRUE(cache->metaData(server.url("/c.png")).isValid());
    EXPECT_LE(cache->cacheSize(), 80 * 1024);
}

TEST_F(NetworkImageViewTest, FadeInImageShowsItsPlaceholderThenThePicture)
{
    QImage placeholder(10, 10, QImage::Format_RGB32);
    placeholder.fill(Qt::yellow);
    FadeInImage image(placeholder, 80, QEasingCurve(QEasingCurve::Linear));
    image.setLoader(loader.get());
    image.resize(60, 60);
    image.setUrl(server.url("/blue.png"));
    EXPECT_EQ(shown(image).pixelColor(30, 30), QColor(Qt::yellow));
    ASSERT_TRUE(test::waitUntil([&] { return shown(image).pixelColor(30, 30) == QColor(Qt::blue); }));
    // A failing address leaves the placeholder.
    image.setUrl(server.url("/missing.png"));
    ASSERT_TRUE(test::waitUntil([&] { return image.state() == NetworkImageView::State::Failed; }));
    // The blue picture shown before must be gone as well, not left standing under a failed
    // address.
    EXPECT_EQ(shown(image).pixelColor(30, 30), QColor(Qt::yellow));
}

} // namespace
} // namespace corvane
