#pragma once
// The running instance's command socket: a Unix-domain stream socket that
// only its owner may open (mode 0600 in the user's runtime folder), over
// which a later start hands over its command words. Each side checks that
// the other is a process of the same user; the starting side also checks
// that the running instance is a program of its own file name (letter case
// aside), else it counts as not reachable.
//
// One exchange per connection: the words, each ended by a NUL byte, then
// the end of the stream; the answer is text, beginning "error: " when the
// command was refused.
//
//   CommandListener listener(SingleInstanceLock::socketPath(folder));   // running instance
//   if (auto request = listener.accept()) listener.answer(*request, run(request->words));
//
//   auto answer = handOver(socketPath, {"status"});                      // a later start
//   if (!answer) ...  // no instance reachable
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace QelCloudClient {

struct CommandRequest {
    int fd = -1;
    std::vector<std::string> words;
};

class CommandListener {
public:
    explicit CommandListener(std::filesystem::path socketPath);
    ~CommandListener();
    CommandListener(const CommandListener&) = delete;
    CommandListener& operator=(const CommandListener&) = delete;

    bool isListening() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The next request; none when the caller is not this user or sent
    // nothing usable (its connection is then closed).
    std::optional<CommandRequest> accept();
    // Sends the answer and closes the connection.
    void answer(CommandRequest& request, const std::string& text);
    // Stops listening and removes the socket file.
    void close();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Sends the words to the running instance and returns its answer; none when
// no instance is reachable.
std::optional<std::string> handOver(const std::filesystem::path& socketPath, const std::vector<std::string>& words);

}  // namespace QelCloudClient
