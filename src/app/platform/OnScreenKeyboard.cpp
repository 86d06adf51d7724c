#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QWidget>

namespace corvane {

bool OnScreenKeyboard::show()
{
    QObject *focus = QGuiApplication::focusObject();
    // Before the window system reports the window active, the widget focus is the one to ask.
    if (!focus)
        focus = QApplication::focusWidget();
    if (!focus) {
        qInfo().noquote() << "On-screen keyboard: no text field has the focus";
        return false;
    }
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (!query.value(Qt::ImEnabled).toBool()) {
        qInfo().noquote() << "On-screen keyboard: the focused control takes no text";
        return false;
    }
    QGuiApplication::inputMethod()->show();
    return true;
}

void OnScreenKeyboard::hide()
{
    QGuiApplication::inputMethod()->hide();
}

} // namespace corvane
