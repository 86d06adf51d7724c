#include "StandInSecretService.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"
#include "ui/auth/UserSession.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// One bus for the program: the session bus is chosen once.
PrivateSessionBus *bus = nullptr;
StandInSecretService *secretService = nullptr;

class BusEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        bus = new PrivateSessionBus;
        secretService = new StandInSecretService;
    }
    void TearDown() override
    {
        delete secretService;
        secretService = nullptr;
        delete bus;
        bus = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment *const environment
    = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

// At start, with "LOGGED_USER" set and a token the keychain library reports
// as not found: the credential store asks the Secret Service itself before it
// believes that. A search that answers (nothing there, locked or not) signs
// the user out; a refused one says nothing about the token, and the user
// stays signed in.
TEST(RefusedSearch, OnlyASecretServiceThatAnswersTheSearchSignsTheUserOut)
{
    ASSERT_TRUE(bus && bus->ready() && secretService && secretService->ready()) << "no private bus";
    for (const bool refused : { false, true }) {
        SCOPED_TRACE(refused ? "search refused" : "search answered");
        secretService->refuseProgramSearches(refused);
        const int answered = secretService->programSearchesAnswered();
        const int refusals = secretService->programSearchesRefused();
        const int others = secretService->otherSearches();
        PreferenceStore preferences;
        preferences.setBool(SessionKeys::loggedUser, true);
        preferences.sync();
        CredentialStore atStart; // a new run's store: nothing read yet
        bool done = false;
        bool dropped = refused;
        UserSession::dropSessionWithoutToken(preferences, atStart, [&](bool d) {
            dropped = d;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        // The keychain library looked and found nothing; then the store looked itself.
        EXPECT_GT(secretService->otherSearches(), others);
        EXPECT_EQ(secretService->programSearchesAnswered() - answered, refused ? 0 : 1);
        EXPECT_EQ(secretService->programSearchesRefused() - refusals, refused ? 1 : 0);
        EXPECT_EQ(dropped, !refused);
        EXPECT_EQ(UserSession::isSignedIn(PreferenceStore()), refused);
        if (refused) {
            EXPECT_EQ(atStart.lastError(), "the secure credential store could not read it");
        }
    }
}

} // namespace
