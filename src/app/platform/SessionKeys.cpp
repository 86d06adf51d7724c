/*
 * Lists the keys that make up a session and fills in absent subtitle settings. The lists only name
 * keys in order; writing or removing them is left to the caller.
 */
#include "platform/SessionKeys.h"

#include "platform/PreferenceStore.h"

namespace corvane {

QStringList SessionKeys::loginWriteOrder()
{
    // With the flag last, a first login cut short midway does not yet read as signed in.
    return { QString::fromLatin1(idUser), QString::fromLatin1(saltUser), QString::fromLatin1(tokenUser),
        QString::fromLatin1(nameUser), QString::fromLatin1(typeUser), QString::fromLatin1(usernameUser),
        QString::fromLatin1(imageUser), QString::fromLatin1(emailUser),
        QString::fromLatin1(newSubscribeEnabled), QString::fromLatin1(loggedUser) };
}

QStringList SessionKeys::logoutKeys()
{
    // The flag goes first here, so a removal cut short does not leave it set over missing session
    // data.
    return { QString::fromLatin1(loggedUser), QString::fromLatin1(idUser), QString::fromLatin1(tokenUser),
        QString::fromLatin1(saltUser), QString::fromLatin1(nameUser), QString::fromLatin1(typeUser),
        QString::fromLatin1(usernameUser), QString::fromLatin1(imageUser), QString::fromLatin1(emailUser),
        QString::fromLatin1(dateUser), QString::fromLatin1(genderUser) };
}

bool SessionKeys::isCredentialKey(const QString &key)
{
    return key == QLatin1String(tokenUser) || key == QLatin1String(saltUser);
}

void SessionKeys::initSettings(PreferenceStore &preferences)
{
    // A value of the wrong type also counts as present, so it is kept and no default replaces it,
    // although getInt() reads it as absent.
    if (!preferences.contains(QString::fromLatin1(subtitleSize)))
        preferences.setInt(QString::fromLatin1(subtitleSize), defaultSubtitleSize);
    if (!preferences.contains(QString::fromLatin1(subtitleColor)))
        preferences.setInt(QString::fromLatin1(subtitleColor), defaultSubtitleColor);
    if (!preferences.contains(QString::fromLatin1(subtitleBackground)))
        preferences.setInt(QString::fromLatin1(subtitleBackground), defaultSubtitleBackground);
    if (!preferences.contains(QString::fromLatin1(subtitleEnabled)))
        preferences.setBool(QString::fromLatin1(subtitleEnabled), defaultSubtitleEnabled);
}

} // namespace corvane
