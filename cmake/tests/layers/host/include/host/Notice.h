#pragma once
void showInformation(const char* text);
