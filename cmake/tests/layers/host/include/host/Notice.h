#pragma once
// The front end sets the presenter; host never shows anything itself.
void setPresenter(int (*presenter)(const char* text));
void showInformation(const char* text);
