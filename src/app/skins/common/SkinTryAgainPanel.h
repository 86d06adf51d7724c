#pragma once

#include "toolkit/TryAgainPanel.h"

namespace corvane::skins {

// The skins' try-again panel: the connection message and a "Try again"
// button, laid over the page below its top 70 pixels, 45 in from each side.
class SkinTryAgainPanel : public TryAgainPanel
{
    Q_OBJECT
public:
    static constexpr int tapDelayMs = 100;

    explicit SkinTryAgainPanel(QWidget *parent = nullptr);
    // The same panel with other texts (the series grids word it differently).
    SkinTryAgainPanel(const QString &message, const QString &buttonLabel, QWidget *parent = nullptr);

    static QRect placement(const QSize &page);
};

} // namespace corvane::skins
