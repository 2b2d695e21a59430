#include <QLibrary>
// A module loaded through Qt's loader.
bool qtLoader() {
    QLibrary module(QStringLiteral("uimodule"));
    return module.load();
}
