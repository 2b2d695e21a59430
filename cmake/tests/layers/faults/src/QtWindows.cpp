#include <QApplication>
// A middle library that counts the process's windows through Qt's widgets,
// which only the program that links it brings.
qsizetype qtWindows() { return QApplication::topLevelWidgets().size(); }
