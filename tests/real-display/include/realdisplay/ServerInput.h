#pragma once
// The mouse and the keyboard of the test's X server (XServer), moved
// through the server with XTest: the windows get them as a person's, from
// the server to the window under the pointer or with the keyboard focus,
// stacking, grabs and focus included.
//
//     realdisplay::ServerInput input;        // once Qt's application exists
//     input.click(box->mapToGlobal(box->rect().center()));
//     input.key("a", Qt::ControlModifier);    // Ctrl+A
//     input.type("50");
//     input.mark();                          // then wait until arrived()
//
// What is sent reaches the windows when Qt reads it from the server: a
// test waits for arrived() after mark() (letting the windows' loop run)
// before it looks at what the input did. Coordinates are the screen's. A
// click comes from a little way off, so that Qt never takes it for the
// second click of the one before (for which the input turns Qt's
// compression of pointer moves off: Qt::AA_CompressHighFrequencyEvents).
#include <QPoint>
#include <Qt>

#include <memory>
#include <string_view>

class QWidget;

namespace realdisplay {

class ServerInput {
public:
    // DISPLAY's server, once Qt's application exists; throws
    // std::runtime_error without the server or without XTest.
    ServerInput();
    ~ServerInput();
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    void moveTo(QPoint at);
    void press(QPoint at);  // the left button
    void release(QPoint at);
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {});
    // The right button's click (a context menu's), with modifiers held.
    void rightClick(QPoint at, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(QPoint at);
    // The wheel turned at `at`: `notches` away from the person (up) when
    // positive, towards them (down) when negative.
    void wheel(QPoint at, int notches);
    // Pressed at `from`, moved to `to`, released there.
    void drag(QPoint from, QPoint to);
    // A key by its X name ("Return", "Tab", "F4", "Down", "BackSpace", "a"),
    // with modifiers held.
    void key(const char* name, Qt::KeyboardModifiers modifiers = {});
    // Printable ASCII, key by key (Shift where the character needs it).
    void type(std::string_view text);
    // The close a window manager sends when the person closes the window
    // (its close box, Alt+F4): WM_DELETE_WINDOW to the window, through the server.
    void close(const QWidget& window);

    // Sends a mark after what was sent so far; arrived() once the windows
    // have taken everything before it (Qt's loop must run in between).
    void mark();
    bool arrived() const;

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace realdisplay
