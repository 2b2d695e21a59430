#pragma once
// The application object, reached through an inline accessor: every object
// that calls it holds a weak copy, and no object holds a strong one.
namespace ui {
struct Application {
    int forms = 1;
};
inline Application& app() {
    static Application application;
    return application;
}
}  // namespace ui
