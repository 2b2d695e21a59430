#include <QMessageBox>
// A middle library that links Qt's widgets and shows a message box itself.
void qtWidgets() { QMessageBox::warning(nullptr, QStringLiteral("Qel"), QStringLiteral("warning")); }
