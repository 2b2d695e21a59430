#include <QtWidgets/qtwidgetsglobal.h>
// A middle library that asks Qt's widgets for the process's windows with
// only their headers at hand (the program that links the library brings
// the widgets). The call is declared as the widgets' own header declares
// it: a compile of that header would cost the check's test more than the
// case is worth.
class QWidget;
template <typename T>
class QList;
class QApplication {
public:
    static QList<QWidget*> topLevelWidgets();
};
auto qtWindows = &QApplication::topLevelWidgets;
