#include <QMetaType>
// A middle library that creates a class a windows library registers, by its
// name in Qt's type registry.
void* qtByName() { return QMetaType::fromName("FormWindow").create(); }
