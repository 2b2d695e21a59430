/*
 * Keeps one presenter, null until setPresenter runs, which must therefore come before the first
 * showInformation.
 */
#include "host/Notice.h"
static int (*shown)(const char*) = nullptr;
void setPresenter(int (*presenter)(const char*)) { shown = presenter; }
void showInformation(const char* text) { shown(text); }
