#include "model/Review.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Review> Review::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Review");
    Review r;
    // The rating arrives as a number or as its text; both are read as a real.
    const QJsonValue raw = in.value("rating");
    bool parsed = false;
    if (raw.isDouble()) {
        r.rating = raw.toDouble();
        parsed = true;
    } else if (raw.isString()) {
        r.rating = raw.toString().trimmed().toDouble(&parsed);
    }
    if (!parsed)
        in.fail(QStringLiteral("\"rating\" is not a number"));
    in.wholeOrNone("id");
    r.user = in.textOrNone("user");
    r.image = in.textOrNone("image");
    r.content = in.textOrNone("content");
    r.created = in.textOrNone("created");
    return in.result(std::move(r));
}

} // namespace corvane
