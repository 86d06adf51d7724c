/*
 * Decodes a carousel entry with one JsonReader. Some keys are read only for their kind: a wrong
 * one in "id", "type" or "url" fails the slide although the value is dropped.
 */
#include "model/Slide.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Slide> Slide::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Slide");
    Slide s;
    in.wholeOrNone("id");
    s.title = in.textOrNone("title");
    in.textOrNone("type");
    s.image = in.textOrNone("image");
    in.textOrNone("url");
    s.poster = in.record<Poster>("poster");
    in.record<Genre>("genre"); // checked, not kept
    s.channel = in.record<Channel>("channel");
    return in.result(std::move(s));
}

} // namespace corvane
