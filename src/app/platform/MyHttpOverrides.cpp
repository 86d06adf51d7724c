/*
 * Keeps one process-wide factory and builds HTTP clients from it, each given that factory's
 * time-out.
 */
#include "platform/MyHttpOverrides.h"

#include "platform/HttpClient.h"
#include "platform/JsonHttpClient.h"

namespace corvane {

namespace {

std::shared_ptr<MyHttpOverrides> &installed()
{
    // Built on first use, so current() has a factory even when install() was never called.
    static std::shared_ptr<MyHttpOverrides> overrides = std::make_shared<MyHttpOverrides>();
    return overrides;
}

} // namespace

MyHttpOverrides::MyHttpOverrides(int transferTimeoutMs)
    : timeoutMs(transferTimeoutMs)
{ }

MyHttpOverrides::~MyHttpOverrides() = default;

void MyHttpOverrides::install(std::shared_ptr<MyHttpOverrides> overrides)
{
    // A null pointer leaves the present factory in place, so current() can dereference without a
    // check.
    if (overrides)
        installed() = std::move(overrides);
}

MyHttpOverrides &MyHttpOverrides::current()
{
    return *installed();
}

HttpClient *MyHttpOverrides::createHttpClient(QObject *parent) const
{
    return new HttpClient(timeoutMs, parent);
}

JsonHttpClient *MyHttpOverrides::createJsonClient(QObject *parent) const
{
    return new JsonHttpClient(timeoutMs, parent);
}

} // namespace corvane
