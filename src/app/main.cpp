#include "settings/SettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"

#include <QApplication>

using namespace orvelle;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(MainWindow::kProductName);
    QApplication::setDesktopFileName(QStringLiteral("orvelle"));
    SettingsStore settings;
    QtDialogs dialogs;
    MainWindow window(settings, dialogs);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
