#include "host/Notice.h"
#include "ui/Dialogs.h"
void registerWindows() { setPresenter(MsgBox); }
