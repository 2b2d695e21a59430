/*
 * Declares a message box call taking one text and returning an int.
 */
#pragma once
int MsgBox(const char* text);
