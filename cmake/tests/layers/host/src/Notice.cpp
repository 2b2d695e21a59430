#include "host/Notice.h"
#include "ui/Dialogs.h"
void showInformation(const char* text) { MsgBox(text); }
