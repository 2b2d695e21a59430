#pragma once
// The viewer, registered under its programmatic identifier.
struct Viewer {
    static constexpr const char* ProgId = "Ui.Viewer";
};
