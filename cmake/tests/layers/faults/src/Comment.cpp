/*
 * The preprocessor treats the comment before the path as a space, so the include works as usual.
 */
#include /* ui */ "../../ui/include/ui/Dialogs.h"
int comment() { return MsgBox("comment"); }
