#include "ui/Application.h"
#include "ui/Dialogs.h"
// The message box, listed in a section of its own for whoever walks it.
using Box = int (*)(const char*);
__attribute__((used, section("ui_boxes"))) const Box uiBox = MsgBox;
int formCount() { return ui::app().forms; }
