#include "AppEntry.h"
#include "SkinHomes.h"
#include "core/AppMain.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "ui/auth/UserSession.h"
#include "ui/home/AppRoutes.h"

namespace corvane {

void runApp(engine::EngineView *view)
{
    // A session whose token did not outlive the last run counts as signed out.
    PreferenceStore preferences;
    UserSession::dropSessionWithoutToken(preferences, CredentialStore::instance());
    appMain(view, AppRoutes::table(&SkinHomes::homeFor));
}

} // namespace corvane
