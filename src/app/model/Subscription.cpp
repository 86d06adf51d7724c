/*
 * Decodes a subscription row whose kept fields are texts, so a price sent as a number fails the
 * row. The "id" is dropped, but a text there fails it too.
 */
#include "model/Subscription.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Subscription> Subscription::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Subscription");
    Subscription s;
    in.wholeOrNone("id");
    s.price = in.textOrNone("price");
    s.date = in.textOrNone("date");
    s.expired = in.textOrNone("expired");
    s.state = in.textOrNone("state");
    s.pack = in.textOrNone("pack");
    return in.result(std::move(s));
}

} // namespace corvane
