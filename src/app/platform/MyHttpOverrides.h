#pragma once

#include <memory>

class QObject;

namespace corvane {

class HttpClient;
class JsonHttpClient;

// The process-wide HTTP client factory: every HTTP client of the program comes
// from it. Its clients check server certificates the standard way and make no
// exception for any host. Installed once at start; until then a default one
// serves, so tests and tools need not install it.
class MyHttpOverrides
{
public:
    // An answer not complete this long after its request counts as no
    // answer, whether the server is silent or drips it.
    static constexpr int defaultTransferTimeoutMs = 60000;

    explicit MyHttpOverrides(int transferTimeoutMs = defaultTransferTimeoutMs);
    virtual ~MyHttpOverrides();

    static void install(std::shared_ptr<MyHttpOverrides> overrides);
    static MyHttpOverrides &current();

    // A new client owned by parent (or by the caller when parent is null).
    virtual HttpClient *createHttpClient(QObject *parent = nullptr) const;
    virtual JsonHttpClient *createJsonClient(QObject *parent = nullptr) const;

    int transferTimeoutMs() const { return timeoutMs; }

private:
    int timeoutMs;
};

} // namespace corvane
