#pragma once
// The identifiers this library creates, kept in one header.
constexpr const char* kScreen = "Ui.Screen";
