#pragma once
// The X server's clipboard (the CLIPBOARD selection) as another program on
// the test's server uses it: it copies a text there, and it reads what the
// windows copied. It works on a connection of its own, from a thread of its
// own, so that the windows' program answers it as it answers any other
// program while its own loop runs.
//
//   realdisplay::ServerClipboard other;
//   other.offer("8800000001");        // then wait until offered()
//   other.request();                  // then wait until answer() holds a text
//
// Texts are UTF-8 (UTF8_STRING). Throws std::runtime_error without a server.
#include <memory>
#include <optional>
#include <string>

namespace realdisplay {

class ServerClipboard {
public:
    ServerClipboard();
    ~ServerClipboard();
    ServerClipboard(const ServerClipboard&) = delete;
    ServerClipboard& operator=(const ServerClipboard&) = delete;

    // Takes the clipboard with `text`, as a program the person copied in.
    void offer(const std::string& text);
    // Whether it holds the clipboard with the text last offered.
    bool offered() const;
    // Asks the clipboard's owner for its text; answer() holds it once it came
    // (an empty text where the clipboard is empty or holds no text).
    void request();
    std::optional<std::string> answer() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace realdisplay
