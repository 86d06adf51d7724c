#include "AppEntry.h"

#include "engine/EngineView.h"

#include <QLabel>

namespace corvane {

// Until the application shell lands the app shows its name.
void runApp(engine::EngineView *view)
{
    auto *label = new QLabel(QStringLiteral("Corvane"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 48px;"));
    view->setRootWidget(label);
}

} // namespace corvane
