#include "ErrorText.h"

#include <QRegularExpression>
#include <QString>

namespace orlo::media {

std::string withoutAddresses(const std::string &text)
{
    static const QRegularExpression address(
        QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://\S*|"[^"]*[/\\][^"]*"|'[^']*[/\\][^']*'|(?<!\S)/\S+)"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    static const QRegularExpression spaceBeforePunctuation(QStringLiteral(R"(\s+([.,:;!?]))"));
    QString cleaned = QString::fromStdString(text);
    cleaned.replace(address, QString());
    cleaned.replace(spaces, QStringLiteral(" "));
    cleaned.replace(spaceBeforePunctuation, QStringLiteral("\\1"));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? std::string("Unknown error") : cleaned.toStdString();
}

} // namespace orlo::media
