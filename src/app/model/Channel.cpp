/*
 * Decodes a live channel from JSON together with its nested countries, categories and sources, and
 * builds the text line of its categories. The reads share one JsonReader, so an entry that is
 * checked but not kept can still fail the channel.
 */
#include "model/Channel.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Channel> Channel::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Channel");
    Channel c;
    c.countries = in.records<Country>("countries", true);
    c.categories = in.records<Category>("categories", true);
    c.sources = in.records<Source>("sources", true);
    c.id = in.wholeOrNone("id");
    c.title = in.textOrNone("title");
    // Checked for their kind, not kept.
    for (const char *key : { "type", "label", "sublabel", "downloadas" })
        in.textOrNone(key);
    c.comment = in.flagOrNone("comment");
    in.textOrNone("playas");
    c.description = in.textOrEmpty("description");
    c.classification = in.textOrNone("classification");
    c.duration = in.textOrNone("duration");
    c.rating = in.realOrZero("rating");
    c.image = in.textOrNone("image");
    c.website = in.textOrNone("website");
    return in.result(std::move(c));
}

// The separator goes in front of each title: "News" and "Sport" give " • News • Sport", leading
// blank included. A category without a title adds the separator alone.
QString Channel::getCategoriesList() const
{
    QString line;
    for (const Category &category : categories)
        line += QStringLiteral(" • ") + category.title.value_or(QString());
    return line;
}

} // namespace corvane
