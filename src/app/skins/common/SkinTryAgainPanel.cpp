/*
 * Supplies the skins' texts, object name and page rectangle to the general TryAgainPanel, which
 * does the rest.
 */
#include "skins/common/SkinTryAgainPanel.h"

namespace corvane::skins {

SkinTryAgainPanel::SkinTryAgainPanel(QWidget *parent)
    : TryAgainPanel(
        QStringLiteral("Check your Internet connection and try again!"), QStringLiteral("Try again"), parent)
{
    setObjectName(QStringLiteral("tryAgainPanel"));
}

SkinTryAgainPanel::SkinTryAgainPanel(const QString &message, const QString &buttonLabel, QWidget *parent)
    : TryAgainPanel(message, buttonLabel, parent)
{
    setObjectName(QStringLiteral("tryAgainPanel"));
}

QRect SkinTryAgainPanel::placement(const QSize &page)
{
    // A 1280x720 page gives 1190x650 at (45, 70); a page under 90 wide or 70 high clamps to zero.
    return QRect(45, 70, qMax(0, page.width() - 90), qMax(0, page.height() - 70));
}

} // namespace corvane::skins
