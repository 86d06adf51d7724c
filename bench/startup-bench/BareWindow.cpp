// The yardstick: a bare Qt window of the launcher's size, nothing else.
#include "StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 640);
    new StartupProbe(&window);
    window.show();
    return QApplication::exec();
}
