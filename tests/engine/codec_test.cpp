/*
 * Checks the binary message codec and the method codec built on it: round trips, byte layout,
 * refusal of bad input, and the ordering of values that maps use for their keys. Malformed bytes
 * are expected to come back as a result that is not ok and carries an error text, never as an
 * exception. To test memory use, the global operator new and delete are replaced for the whole
 * test program; they only pass through to malloc and free until a Budget object is alive on the
 * current thread. Within that scope, an allocation that would exceed the budget throws
 * std::bad_alloc.
 */
#include "engine/StandardCodec.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <malloc.h>
#include <new>
#include <random>

using namespace corvane::engine;

// Counts what this thread allocates while a budget is set and refuses what
// would go beyond it, as a small device would.
namespace {
// Plain thread-local scalars with constant initial values need no constructor, so operator new can
// read them even when it runs during static initialization.
thread_local bool budgetSet = false;
thread_local long long budgetBytes = 0;
// Net amount since the budget began. A block from before that is freed under the budget is
// subtracted as well, so this can fall below zero.
thread_local long long liveBytes = 0;
thread_local long long peakBytes = 0;

void *allocate(size_t size)
{
    // Tested before malloc, so an oversized request is refused without reserving anything. With a
    // budget of 32 MiB and 1 MiB live, a request for 31 MiB still passes and one byte more throws.
    if (budgetSet && liveBytes + static_cast<long long>(size) > budgetBytes)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // has to return a real pointer even for size zero.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (budgetSet) {
        // Counts the usable size, which can exceed the requested one, because release() has only
        // the pointer to go by. Both sides must use the same measure or the total would drift.
        liveBytes += static_cast<long long>(malloc_usable_size(p));
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return p;
}

void release(void *p) noexcept
{
    // The size has to be read before the block is freed; after that the pointer may not be asked
    // about.
    if (p && budgetSet)
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// Starts the count from zero and ends it when the scope is left, also by an exception. Budgets do
// not nest: the end of an inner one would switch off the outer one too.
struct Budget
{
    explicit Budget(long long bytes)
    {
        budgetBytes = bytes;
        liveBytes = peakBytes = 0;
        budgetSet = true;
    }
    ~Budget() { budgetSet = false; }
};
} // namespace

// The replacements belong together: memory that comes from malloc here must end in free, whichever
// form of delete the compiler picks.
void *operator new(size_t size)
{
    return allocate(size);
}
void *operator new[](size_t size)
{
    return allocate(size);
}
void operator delete(void *p) noexcept
{
    release(p);
}
void operator delete[](void *p) noexcept
{
    release(p);
}
// Compilers may choose this sized form when they know the type. The size is ignored because
// release() asks the allocator.
void operator delete(void *p, size_t) noexcept
{
    release(p);
}
void operator delete[](void *p, size_t) noexcept
{
    release(p);
}

namespace {

// A failed decode is recorded as a test failure and then yields a null value, so the caller can
// compare without touching an empty optional.
EncodableValue roundTrip(const EncodableValue &value)
{
    auto decoded = StandardMessageCodec::decode(StandardMessageCodec::encode(value));
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    return decoded.value.value_or(EncodableValue());
}

} // namespace

TEST(StandardMessageCodec, RoundTripsEveryKindAndItsEdgeValues)
{
    // Values sit where the encoding changes. INT32_MAX + 1 is the first number that needs 64 bits,
    // widened before the addition so it cannot overflow. A length of 300 no longer fits a one-byte
    // size, and 70000 is beyond 65535, the largest two-byte size.
    const std::vector<EncodableValue> values = {
        EncodableValue(),
        EncodableValue(true),
        EncodableValue(false),
        EncodableValue(int32_t(0)),
        EncodableValue(INT32_MIN),
        EncodableValue(INT32_MAX),
        EncodableValue(int64_t(INT32_MAX) + 1),
        EncodableValue(INT64_MIN),
        EncodableValue(INT64_MAX),
        EncodableValue(0.0),
        EncodableValue(-1.5e300),
        EncodableValue(std::string()),
        EncodableValue("Orlo ✓ 字幕 🎬"),
        EncodableValue(std::string(300, 'x')), // three-byte size
        EncodableValue(std::string(70000, 'y')), // five-byte size
        EncodableValue(EncodableList {}),
        EncodableValue(EncodableMap {}),
        EncodableValue(EncodableMap {
            { EncodableValue("event"), EncodableValue("mediaInfo") },
            { EncodableValue("duration"), EncodableValue(int64_t(5'000'000'000)) },
            { EncodableValue(int32_t(7)),
                EncodableValue(EncodableList { EncodableValue(1.25), EncodableValue() }) },
            { EncodableValue("nested"),
                EncodableValue(EncodableMap { { EncodableValue("0.1"),
                    EncodableValue(EncodableMap { { EncodableValue("language"), EncodableValue() } }) } }) },
        }),
    };
    for (const auto &value : values)
        EXPECT_EQ(roundTrip(value), value);
}

// Width is part of a value and survives the trip, although both fives give the same toInt().
// encodableInt picks the narrow kind when the number fits: 2147483647 stays 32 bits wide,
// 2147483648 and -2147483649 become 64.
TEST(StandardMessageCodec, KeepsIntegerWidthsApart)
{
    auto narrow = roundTrip(EncodableValue(int32_t(5)));
    auto wide = roundTrip(EncodableValue(int64_t(5)));
    EXPECT_TRUE(narrow.isInt32());
    EXPECT_TRUE(wide.isInt64());
    EXPECT_EQ(narrow.toInt(), wide.toInt());
    EXPECT_TRUE(encodableInt(int64_t(INT32_MAX)).isInt32());
    EXPECT_TRUE(encodableInt(int64_t(INT32_MAX) + 1).isInt64());
    EXPECT_TRUE(encodableInt(int64_t(INT32_MIN) - 1).isInt64());
}

// Alignment counts from the start of the message. The three leading bytes take offsets 0 to 2,
// five bytes of padding 3 to 7, and the double 8 to 15, which makes 16.
TEST(StandardMessageCodec, AlignsDoublesToEightBytes)
{
    QByteArray bytes = StandardMessageCodec::encode(EncodableValue(EncodableList { EncodableValue(2.5) }));
    // list tag, size, double tag, then padding up to offset 8.
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes[2], 6);
    double value;
    // Copied out because a char buffer may not be read through a double pointer.
    std::memcpy(&value, bytes.constData() + 8, 8);
    EXPECT_EQ(value, 2.5);
}

TEST(StandardMessageCodec, RefusesMalformedInput)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Lengths are given explicitly because some cases contain zero bytes, where a plain C string
    // would end. In "trailing bytes" the first byte is already a complete null value, and the
    // leftover second byte is what makes the message invalid.
    const std::vector<Case> cases = {
        { "empty", QByteArray() },
        { "unknown type", QByteArray("\x63", 1) },
        { "truncated int32", QByteArray("\x03\x01\x02", 3) },
        { "truncated int64", QByteArray("\x04\x01\x02\x03\x04", 5) },
        { "truncated double", QByteArray("\x06\x00\x00", 3) },
        { "string beyond end", QByteArray("\x07\x05hi", 4) },
        { "huge string size", QByteArray("\x07\xff\xff\xff\xff\x7f", 6) },
        { "huge list size", QByteArray("\x0c\xff\xff\xff\xff\xff", 6) },
        { "map missing value", QByteArray("\x0d\x01\x00", 3) },
        { "missing two-byte size", QByteArray("\x07\xfe\x01", 3) },
        { "trailing bytes", QByteArray("\x00\x00", 2) },
    };
    for (const auto &c : cases) {
        auto result = StandardMessageCodec::decode(c.bytes);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }

    // Deep nesting is refused rather than recursing without bound.
    QByteArray deep(100000, '\x0c');
    // The odd bytes become element counts of one, which makes 50,000 lists inside one another.
    // Decoding has to return a refusal before the stack runs out.
    for (int i = 1; i < deep.size(); i += 2)
        deep[i] = 1;
    EXPECT_FALSE(StandardMessageCodec::decode(deep).ok());
}

TEST(StandardMessageCodec, HostileNestedListsStayWithinASmallMemoryBudget)
{
    // Lists nested to the deepest allowed level, each claiming as many
    // elements as the whole message has bytes left, and no element follows.
    constexpr int size = 1 << 20;
    QByteArray hostile;
    for (int depth = 0; depth <= 64; ++depth) {
        // The claim is exactly what remains after this six-byte header: 1048570 at depth 0,
        // 1048564 at depth 1, and so on. A check of the count against the remaining bytes
        // therefore passes at each level, and only the memory reserved for the claims can give the
        // decoder away.
        const uint32_t claim = static_cast<uint32_t>(size - hostile.size() - 6);
        hostile.append('\x0c');
        hostile.append('\xff');
        hostile.append(reinterpret_cast<const char *>(&claim), 4);
    }
    // The 65 headers take 390 bytes and this fills up to exactly 1 MiB, as the claims assumed. The
    // filler is a type the codec does not know, so the innermost list fails at its first element.
    hostile.append(QByteArray(size - hostile.size(), '\x63'));

    // A well-formed message of the same size that really holds that many elements.
    QByteArray flat;
    {
        // Built and released before a budget starts, so the list neither uses up the budget nor
        // lowers its count by being freed under it.
        EncodableList items(100'000, EncodableValue(int32_t(7)));
        flat = StandardMessageCodec::encode(EncodableValue(std::move(items)));
    }

    // 32 MiB is far below what the claims add up to (gigabytes) and well
    // above what the well-formed message really needs.
    auto decodeWithinBudget = [](const QByteArray &bytes) {
        Budget budget(32LL << 20);
        DecodeResult result;
        // Reserving by claimed counts would throw std::bad_alloc here. The input was built
        // earlier, so the budget is spent on decoding alone.
        EXPECT_NO_THROW(result = StandardMessageCodec::decode(bytes));
        return result;
    };
    EXPECT_FALSE(decodeWithinBudget(hostile).ok());
    // Guards the check above: a decoder that refused long lists altogether, or a budget too small
    // for real data, would fail here.
    EXPECT_TRUE(decodeWithinBudget(flat).ok());
}

TEST(EncodableValue, OrdersInOnePassAndConsistentlyForEveryKind)
{
    // Wraps the leaf in one-element lists, so nested(2, x) gives [[x]].
    auto nested = [](int depth, EncodableValue leaf) {
        for (int i = 0; i < depth; ++i)
            leaf = EncodableValue(EncodableList { std::move(leaf) });
        return leaf;
    };
    // NaN needs a fixed place in the order. With the built-in comparison it is unordered even
    // against itself, and a map could not keep it as a key.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        EncodableValue a, b;
        std::weak_ordering expected;
    };
    const std::vector<Case> cases = {
        { "kinds order by kind", EncodableValue(true), EncodableValue(int32_t(0)), std::weak_ordering::less },
        { "int32 before int64 of the same number", EncodableValue(int32_t(5)), EncodableValue(int64_t(5)),
            std::weak_ordering::less },
        { "strings by bytes", EncodableValue("ab"), EncodableValue("b"), std::weak_ordering::less },
        { "shorter list first", EncodableValue(EncodableList { EncodableValue() }),
            EncodableValue(EncodableList { EncodableValue(), EncodableValue() }), std::weak_ordering::less },
        { "maps by key, then value",
            EncodableValue(EncodableMap { { EncodableValue("k"), EncodableValue(2.0) } }),
            EncodableValue(EncodableMap { { EncodableValue("k"), EncodableValue(1.0) } }),
            std::weak_ordering::greater },
        { "zero and negative zero", EncodableValue(0.0), EncodableValue(-0.0),
            std::weak_ordering::equivalent },
        { "NaN above infinity", EncodableValue(nan), EncodableValue(std::numeric_limits<double>::infinity()),
            std::weak_ordering::greater },
        { "NaN equals NaN", EncodableValue(nan), EncodableValue(nan), std::weak_ordering::equivalent },
        // Deriving < from a two-way comparison took 2^depth steps here.
        { "equal lists nested 200 deep", nested(200, EncodableValue()), nested(200, EncodableValue()),
            std::weak_ordering::equivalent },
        { "lists nested 200 deep, differing at the bottom", nested(200, EncodableValue(false)),
            nested(200, EncodableValue(true)), std::weak_ordering::less },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.a <=> c.b, c.expected) << c.name;
        // Zero compared with an ordering gives its mirror image: less becomes greater and
        // equivalent stays. Swapping the operands must therefore give exactly the reversed answer.
        EXPECT_EQ(c.b <=> c.a, 0 <=> c.expected) << c.name;
    }
}

TEST(StandardMessageCodec, DecodesAMapWithDeeplyNestedEqualKeys)
{
    // A map of two keys, each a list nested as deep as the codec allows.
    auto key = [](uint8_t leaf) {
        QByteArray bytes;
        // Each pair of bytes opens a list of one element, so a key is 62 lists around a single
        // leaf byte, 125 bytes in all.
        for (int i = 0; i < 62; ++i)
            bytes.append("\x0c\x01", 2);
        bytes.append(static_cast<char>(leaf));
        return bytes;
    };
    // Two entries with the same key, the first holding the int32 zero and the second true. The
    // size says two, but the decoded map ends up with one.
    const QByteArray same
        = QByteArray("\x0d\x02", 2) + key(0) + '\x03' + QByteArray(4, '\0') + key(0) + '\x01';
    const DecodeResult merged = StandardMessageCodec::decode(same);
    ASSERT_TRUE(merged.ok()) << merged.error;
    ASSERT_EQ(merged.value->toMap().size(), 1u);
    EXPECT_EQ(merged.value->toMap().begin()->second, EncodableValue(true)); // the later entry wins

    // The keys differ only in their innermost byte, so telling them apart means comparing all the
    // way down. They are written in the map's own order, which is why encoding the result again
    // must give identical bytes.
    const QByteArray apart
        = QByteArray("\x0d\x02", 2) + key(2) + '\x00' + key(1) + '\x00'; // false orders before true
    const DecodeResult two = StandardMessageCodec::decode(apart);
    ASSERT_TRUE(two.ok()) << two.error;
    EXPECT_EQ(two.value->toMap().size(), 2u);
    EXPECT_EQ(StandardMessageCodec::encode(*two.value), apart);
}

TEST(StandardMessageCodec, SurvivesEveryTruncationAndRandomBytes)
{
    // Mixes an int64, strings and a double, so the cuts below fall inside sizes, text, padding and
    // fixed-width numbers.
    QByteArray good = StandardMessageCodec::encode(EncodableValue(EncodableMap {
        { EncodableValue("id"), EncodableValue(int64_t(42)) },
        { EncodableValue("value"), EncodableValue("https://example.invalid/playlist.m3u8") },
        { EncodableValue("width"), EncodableValue(1920.0) },
    }));
    // Runs from the empty message up to one byte short of the whole; no proper prefix may pass as
    // a complete message.
    for (int n = 0; n < good.size(); ++n)
        EXPECT_FALSE(StandardMessageCodec::decode(good.left(n)).ok()) << n;

    // A fixed seed repeats the same noise on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 63. Results are ignored because noise can be valid by chance, as a
        // single zero byte is.
        QByteArray noise(static_cast<int>(random() % 64), '\0');
        for (auto &b : noise)
            b = static_cast<char>(random());
        (void)StandardMessageCodec::decode(noise); // must not crash or read out of bounds
        (void)StandardMethodCodec::decodeMethodCall(noise);
        (void)StandardMethodCodec::decodeEnvelope(noise);
    }
}

TEST(StandardMethodCodec, EncodesCallsAndEveryKindOfReply)
{
    MethodCall call { "seekTo",
        EncodableValue(EncodableMap { { EncodableValue("position"), EncodableValue(int32_t(1)) } }) };
    auto decoded = StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.call->method, "seekTo");
    EXPECT_EQ(decoded.call->arguments, call.arguments);

    auto success = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeSuccessEnvelope(EncodableValue(3.0)));
    EXPECT_TRUE(success.isSuccess());
    EXPECT_EQ(success.value, EncodableValue(3.0));

    auto error = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeErrorEnvelope("bad-args", "id missing", EncodableValue(int32_t(9))));
    ASSERT_TRUE(error.isError());
    EXPECT_EQ(error.code, "bad-args");
    EXPECT_EQ(error.message, std::optional<std::string>("id missing"));
    EXPECT_EQ(error.details, EncodableValue(int32_t(9)));

    auto noMessage = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeErrorEnvelope("x", std::nullopt, EncodableValue()));
    // An absent message stays absent and does not turn into an empty string.
    EXPECT_FALSE(noMessage.message.has_value());

    // Zero bytes are the empty reply, which a caller reads as not implemented; it is not a
    // decoding error.
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(QByteArray()).kind, MethodResponse::Kind::NotImplemented);
    EXPECT_TRUE(StandardMethodCodec::decodeEnvelope(QByteArray("\x05", 1)).isError());
    // A well-formed message that is no method call: a bare double stands where the method name
    // belongs.
    EXPECT_FALSE(
        StandardMethodCodec::decodeMethodCall(StandardMessageCodec::encode(EncodableValue(1.0))).ok());
}
