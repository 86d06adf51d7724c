/*
 * Plays a fast video producer against the texture registry. A source holds just its newest frame,
 * a thread replaces it and marks the texture, and the test turns the event loop and copies pixels
 * in answer to frameAvailable. Marks made while one is pending merge, so the copies may skip
 * frames but must end on the newest. The source locks its frame because producing and copying can
 * happen on different threads.
 */
#include "engine/TextureRegistry.h"
#include "support/EventLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace corvane::engine;
using corvane::test::spin;
using corvane::test::waitUntil;

namespace {

// A producer that keeps only its newest frame, as a video output does.
class NewestFrameSource : public TextureSource
{
public:
    void produce(uint32_t serial)
    {
        // Filled before the lock is taken, so a copy waits only for the pointer swap. The size is
        // four bytes for each of 2 x 2 pixels, 16 in all.
        auto pixels = std::make_shared<std::vector<uint8_t>>(4 * 2 * 2, uint8_t(serial & 0xff));
        std::lock_guard lock(mutex);
        newest = pixels;
        newestSerial = serial;
    }
    std::optional<PixelBuffer> copyPixelBuffer() override
    {
        std::lock_guard lock(mutex);
        ++copies;
        if (!newest)
            return std::nullopt;
        PixelBuffer buffer;
        buffer.data = newest->data();
        buffer.width = 2;
        buffer.height = 2;
        buffer.stride = 8;
        // Shares ownership of the pixels, so buffer.data stays valid after produce() has replaced
        // the newest frame.
        buffer.owner = newest;
        lastCopiedSerial = newestSerial;
        return buffer;
    }

    std::mutex mutex;
    std::shared_ptr<std::vector<uint8_t>> newest;
    uint32_t newestSerial = 0;
    uint32_t lastCopiedSerial = 0;
    int copies = 0;
};

} // namespace

TEST(TextureRegistry, GivesDistinctIdsAndForgetsUnregistered)
{
    TextureRegistry registry;
    NewestFrameSource a, b;
    int64_t idA = registry.registerTexture(&a);
    int64_t idB = registry.registerTexture(&b);
    EXPECT_NE(idA, idB);
    // A registered source without a frame gives no buffer, just as an unknown id would;
    // isRegistered tells the two apart.
    EXPECT_FALSE(registry.copyPixelBuffer(idA).has_value()) << "no frame yet";
    registry.unregisterTexture(idA);
    EXPECT_FALSE(registry.markFrameAvailable(idA));
    EXPECT_FALSE(registry.isRegistered(idA));
    EXPECT_TRUE(registry.markFrameAvailable(idB));
}

TEST(TextureRegistry, FastProducerThreadNeverGrowsAQueue)
{
    TextureRegistry registry;
    NewestFrameSource source;
    int64_t id = registry.registerTexture(&source);

    int notifications = 0;
    std::vector<uint32_t> painted;
    // Without a context object the lambda runs in whichever thread emits the signal. The counters
    // it changes have no lock, so the test relies on the signal being emitted by the thread that
    // turns the event loop.
    QObject::connect(&registry, &TextureRegistry::frameAvailable, [&](qint64 which) {
        ASSERT_EQ(which, id);
        ++notifications;
        auto buffer = registry.copyPixelBuffer(which);
        ASSERT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->width, 2);
        painted.push_back(source.lastCopiedSerial);
    });

    constexpr uint32_t frames = 20000;
    std::atomic<bool> finished { false };
    std::thread producer([&] {
        for (uint32_t i = 1; i <= frames; ++i) {
            source.produce(i);
            registry.markFrameAvailable(id);
        }
        finished = true;
    });
    // Events are handled while frames are still being made, so notifications interleave with
    // marks.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    producer.join();
    // The last mark may still be pending when the thread ends; this lets its notification arrive.
    spin(50);

    ASSERT_FALSE(painted.empty());
    EXPECT_LT(notifications, int(frames)) << "marks coalesce while one is pending";
    EXPECT_EQ(painted.back(), frames) << "the last copy is the newest frame";
    // Serials may repeat but must not go backwards.
    for (size_t i = 1; i < painted.size(); ++i)
        EXPECT_LE(painted[i - 1], painted[i]);
}

TEST(TextureRegistry, UnregisterWhileMarkingFromAnotherThread)
{
    TextureRegistry registry;
    NewestFrameSource source;
    source.produce(1);
    int64_t id = registry.registerTexture(&source);
    std::atomic<bool> stop { false };
    std::thread producer([&] {
        while (!stop)
            registry.markFrameAvailable(id);
    });
    QObject::connect(
        &registry, &TextureRegistry::frameAvailable, [&](qint64 which) { registry.copyPixelBuffer(which); });
    spin(20);
    // Done while the other thread is still marking, so marks before, during and after the removal
    // are all covered.
    registry.unregisterTexture(id);
    spin(20);
    stop = true;
    producer.join();
    // Read without the lock, which is fine only because the producer has been joined. From here on
    // the source may not be copied again.
    int copiesAfter = source.copies;
    spin(20);
    EXPECT_EQ(source.copies, copiesAfter);
}
