/*
 * Checks how directory services, lists of services, colour texts and advertisements are read from
 * JSON. Most tests are tables that run one decoder over many small bodies, good and broken, and
 * print the body when a row fails. The two list decoders keep opposite rules: a service list
 * returns what it read before a bad element together with an error text, while an advertisement
 * list gives either the whole list or an error. Repeated service names are merged into one entry,
 * which is tested on small lists and on one large enough to make a slow merge felt.
 */
#include "JsonText.h"
#include "model/Advertisement.h"
#include "model/DirectoryService.h"

#include <QColor>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace corvane;

namespace {

// Reduces a list to its names in stored order, so that one comparison checks the count, the order
// and the merging of repeats.
QStringList names(const ServiceList &list)
{
    QStringList out;
    for (const DirectoryService &service : list.services)
        out << service.name;
    return out;
}

} // namespace

TEST(DirectoryService, OnlyTheNameIsRequiredAndValuesOfTheWrongKindAreAbsent)
{
    // Each row pairs a JSON text with whether it must decode. In the second row every optional
    // field has the wrong kind and the service still decodes, while a number as the name fails
    // like a missing name.
    expectDecoding<DirectoryService>({
        { R"({"name":"Varnel"})", true },
        { R"({"name":"Varnel","url":3,"logo":null,"icon":[],"primarycolor":{}})", true },
        { R"({"name":3})", false },
        { R"({"url":"u"})", false },
        { R"("Varnel")", false },
        { R"(null)", false },
    });
    const auto full = DirectoryService::fromJson(
        jsonValue(R"({"name":"N","url":"u","logo":"l","icon":"i","primarycolor":"#010203"})"));
    ASSERT_TRUE(full.ok());
    EXPECT_TRUE(full->canOpen());
    EXPECT_EQ(full->url, "u");
    EXPECT_EQ(full->primaryColor, "#010203");
    // Same input as above but for the colour, so the number 7 there is alone responsible for
    // canOpen() turning false: a value of the wrong kind counts as absent, and a missing colour is
    // enough to prevent opening.
    const auto partial = DirectoryService::fromJson(
        jsonValue(R"({"name":"N","url":"u","logo":"l","icon":"i","primarycolor":7})"));
    ASSERT_TRUE(partial.ok());
    EXPECT_FALSE(partial->primaryColor.has_value());
    EXPECT_FALSE(partial->canOpen());
}

TEST(ServiceList, KeepsOneServicePerNameAndTheServicesBeforeABadElement)
{
    struct Case
    {
        const char *body;
        QStringList names;
        QString error;
    };
    // An error does not empty the list. In the rows that stop at the second element, "A" stays,
    // and in the row with a "C" after the bad element that name must not appear, so reading ends
    // at the first fault.
    const std::vector<Case> cases = {
        { R"([])", {}, "" },
        { R"([{"name":"A"},{"name":"B"},{"name":"C"}])", { "A", "B", "C" }, "" },
        // A repeated name keeps its first place; names differing in case are two services.
        { R"([{"name":"A"},{"name":"B"},{"name":"A"},{"name":"a"}])", { "A", "B", "a" }, "" },
        { R"([{"name":"A"},{"url":"x"},{"name":"C"}])", { "A" }, "a service without a name" },
        { R"([{"name":"A"},"B"])", { "A" }, "a service without a name" },
        { R"({"name":"A"})", {}, "not a list" },
    };
    for (const Case &c : cases) {
        const ServiceList list = ServiceList::fromJson(c.body);
        EXPECT_EQ(names(list), c.names) << c.body;
        EXPECT_EQ(list.error, c.error) << c.body;
    }
    const ServiceList malformed = ServiceList::fromJson("[{\"name\":");
    EXPECT_TRUE(malformed.services.isEmpty());
    // Only the beginning of the message is fixed here; what follows the bracket is left open.
    EXPECT_TRUE(malformed.error.startsWith("malformed JSON (")) << malformed.error.toStdString();

    // The repeated name carries the values of its last entry.
    const ServiceList repeated
        = ServiceList::fromJson(R"([{"name":"A","url":"first"},{"name":"B"},{"name":"A","url":"second"}])");
    ASSERT_EQ(repeated.services.size(), 2);
    EXPECT_EQ(repeated.services.first().url, "second");
}

TEST(ServiceList, ALongListWithEveryNameRepeatedKeepsFirstPlacesAndLastValues)
{
    // 20,000 names, then all of them again backwards with other values: one
    // service per name, in the order of first appearance.
    constexpr int names = 20000;
    // The second half runs backwards so that first and last appearance give different orders:
    // s19999 is the first name to be repeated, yet s0 must stay at index 0. Each object of the
    // first half ends with a comma because the second half follows; the second half leaves the
    // comma out at i == 0, where the array closes.
    QByteArray body = "[";
    for (int i = 0; i < names; ++i)
        body += R"({"name":"s)" + QByteArray::number(i) + R"(","url":"first"},)";
    for (int i = names - 1; i >= 0; --i)
        body += R"({"name":"s)" + QByteArray::number(i) + R"(","url":"second"})" + (i > 0 ? "," : "");
    body += "]";
    const ServiceList list = ServiceList::fromJson(body);
    EXPECT_TRUE(list.error.isEmpty());
    // The size is asserted because the loop below indexes up to names - 1, which must exist.
    ASSERT_EQ(list.services.size(), names);
    for (int i = 0; i < names; ++i) {
        ASSERT_EQ(list.services.at(i).name, QStringLiteral("s%1").arg(i));
        ASSERT_EQ(list.services.at(i).url, QStringLiteral("second"));
    }
}

TEST(DirectoryService, ColoursReadSixAndEightDigitsAndFallBackToBlack)
{
    struct Case
    {
        const char *text;
        QColor color;
    };
    // With eight digits the alpha comes first: #80FF0000 is red 0xFF with alpha 0x80. Six digits
    // give full alpha. A doubled hash is accepted, but a space or a sign among the digits makes
    // the whole text invalid, even where "-11223" has the expected six characters.
    const std::vector<Case> cases = {
        { "#112233", QColor(0x11, 0x22, 0x33, 0xFF) },
        { "#80FF0000", QColor(0xFF, 0x00, 0x00, 0x80) },
        { "##abcdef", QColor(0xAB, 0xCD, 0xEF, 0xFF) },
        { "#GG0000", QColor(Qt::black) },
        { "red", QColor(Qt::black) },
        { "#11 22 33", QColor(Qt::black) },
        { "#-11223", QColor(Qt::black) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DirectoryService::colorFromHex(c.text), c.color) << c.text;
}

TEST(Advertisement, AListDecodesWholeOrNotAtAll)
{
    struct Case
    {
        const char *body;
        QStringList pictures;
        bool ok;
    };
    // The broken arrays with two elements begin with a valid one, so a decoder that handed back
    // the part it had read would fail here. Unknown keys such as "extra" do no harm.
    const std::vector<Case> cases = {
        { R"([])", {}, true },
        { R"([{"media_url":"a.png"},{"media_url":"b.png","extra":1}])", { "a.png", "b.png" }, true },
        { R"([{"media_url":"a.png"},{"media_url":2}])", {}, false },
        { R"([{"media_url":"a.png"},{}])", {}, false },
        { R"([{"media_url":"a.png"},"b.png"])", {}, false },
        { R"({"media_url":"a.png"})", {}, false },
        { R"([{"media_url":)", {}, false },
    };
    for (const Case &c : cases) {
        const auto list = Advertisement::listFromJson(c.body);
        ASSERT_EQ(list.ok(), c.ok) << c.body;
        // A failed result has no list to dereference, so the row ends here once it is known to
        // carry a message.
        if (!list.ok()) {
            EXPECT_FALSE(list.error().isEmpty()) << c.body;
            continue;
        }
        QStringList pictures;
        for (const Advertisement &advertisement : *list)
            pictures << advertisement.mediaUrl;
        EXPECT_EQ(pictures, c.pictures) << c.body;
    }
}
