// ui's inline accessor declared by hand: the call binds to a weak copy that
// only ui's objects hold.
namespace ui {
struct Application;
Application& app();
}  // namespace ui
void* inlineDeclared() { return &ui::app(); }
