#include "CommandChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <strings.h>
#include <cstring>

#include "ProgramPaths.h"

namespace QelCloudClient {

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxRequestBytes = 64 * 1024;

bool socketAddress(const fs::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

std::optional<ucred> peerOf(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
    return peer;
}

void limitWaiting(int fd) {
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Everything the other side sends until it ends its stream; false when it
// sends more than the limit or stops answering.
bool receiveAll(int fd, std::string& bytes, size_t limit) {
    char buffer[4096];
    while (true) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return true;
        if (n < 0) return false;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) return false;
    }
}

// The running instance is this user's process of the same file name.
bool isOurInstance(int fd) {
    auto peer = peerOf(fd);
    if (!peer || peer->uid != ::getuid()) return false;
    std::error_code error;
    fs::path peerProgram = fs::read_symlink("/proc/" + std::to_string(peer->pid) + "/exe", error);
    if (error) return false;
    return ::strcasecmp(peerProgram.filename().c_str(), ownExecutable().filename().c_str()) == 0;
}

}  // namespace

CommandListener::CommandListener(fs::path socketPath) : path_(std::move(socketPath)) {
    sockaddr_un address;
    if (!socketAddress(path_, address)) return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // The caller holds the instance lock, so a socket file left here is a
    // dead instance's.
    ::unlink(path_.c_str());
    mode_t previous = ::umask(077);
    bool bound = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd_, 8) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

CommandListener::~CommandListener() { close(); }

void CommandListener::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

std::optional<CommandRequest> CommandListener::accept() {
    int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    auto peer = peerOf(connection);
    std::string bytes;
    limitWaiting(connection);
    if (!peer || peer->uid != ::getuid() || !receiveAll(connection, bytes, MaxRequestBytes) || bytes.empty() ||
        bytes.back() != '\0') {
        ::close(connection);
        return std::nullopt;
    }
    CommandRequest request{connection, {}};
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        request.words.push_back(bytes.substr(start, end - start));
    return request;
}

void CommandListener::answer(CommandRequest& request, const std::string& text) {
    if (request.fd < 0) return;
    sendAll(request.fd, text);
    ::close(request.fd);
    request.fd = -1;
}

std::optional<std::string> handOver(const fs::path& socketPath, const std::vector<std::string>& words) {
    sockaddr_un address;
    if (!socketAddress(socketPath, address)) return std::nullopt;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    // An instance that takes no requests (hung, stopped) leaves them in its
    // socket's queue; once that is full, connecting would wait for room as
    // long as the instance runs on.
    timeval connectLimit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectLimit, sizeof connectLimit);
    std::optional<std::string> answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && isOurInstance(fd)) {
        std::string request;
        for (const auto& word : words) request += word + '\0';
        // Some commands take a while (ending the connector waits for it).
        timeval limit{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string text;
        if (sendAll(fd, request) && ::shutdown(fd, SHUT_WR) == 0 && receiveAll(fd, text, MaxRequestBytes))
            answer = std::move(text);
    }
    ::close(fd);
    return answer;
}

}  // namespace QelCloudClient
