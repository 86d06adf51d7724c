#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

class PreferenceStore;

// The preference keys that several screens share, in one place: the service
// selection, the subtitle settings and the signed-in user's session.
class SessionKeys
{
public:
    // Service selection, written by the launcher in this order.
    static constexpr const char *apiUrl = "api_url";
    static constexpr const char *apiName = "api_name";
    static constexpr const char *apiLogo = "api_logo";
    static constexpr const char *apiIcon = "api_icon";
    static constexpr const char *blackColor = "blackColor";

    // Subtitle settings and their defaults.
    static constexpr const char *subtitleSize = "subtitle_size";
    static constexpr const char *subtitleColor = "subtitle_color";
    static constexpr const char *subtitleBackground = "subtitle_background";
    static constexpr const char *subtitleEnabled = "subtitle_enabled";
    static constexpr int defaultSubtitleSize = 33;
    static constexpr int defaultSubtitleColor = 1;
    static constexpr int defaultSubtitleBackground = 0;
    static constexpr bool defaultSubtitleEnabled = false;

    // Playback positions: the prefix followed by the first source's URL.
    static constexpr const char *resumePrefix = "resume_";
    static constexpr const char *lastPositionPrefix = "last_position_";
    static constexpr const char *lastSourceIndexPrefix = "last_source_index_";

    // The signed-in user.
    static constexpr const char *loggedUser = "LOGGED_USER";
    static constexpr const char *idUser = "ID_USER";
    static constexpr const char *tokenUser = "TOKEN_USER"; // secure credential store
    static constexpr const char *saltUser = "SALT_USER"; // secure credential store
    static constexpr const char *nameUser = "NAME_USER";
    static constexpr const char *typeUser = "TYPE_USER";
    static constexpr const char *usernameUser = "USERNAME_USER";
    static constexpr const char *imageUser = "IMAGE_USER";
    static constexpr const char *emailUser = "EMAIL_USER";
    static constexpr const char *dateUser = "DATE_USER";
    static constexpr const char *genderUser = "GENDER_USER";
    static constexpr const char *newSubscribeEnabled = "NEW_SUBSCRIBE_ENABLED";

    // The order in which a successful login writes the session, "LOGGED_USER" last.
    static QStringList loginWriteOrder();
    // The eleven keys that logging out removes ("NEW_SUBSCRIBE_ENABLED" stays).
    static QStringList logoutKeys();
    // "TOKEN_USER" and "SALT_USER" live in the secure credential store only.
    static bool isCredentialKey(const QString &key);

    // Writes the four subtitle defaults where they are absent.
    static void initSettings(PreferenceStore &preferences);
};

} // namespace corvane
