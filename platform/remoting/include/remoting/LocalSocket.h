#pragma once
// Unix-domain stream sockets between processes of one user on this
// computer. The listening socket is made in a folder of its owner's only
// (made 0700 when missing) and is itself readable and writable by its owner
// only; both ends check the other's user id (SO_PEERCRED) and drop a peer
// of another user. Nothing listens on the network.
//
// Messages are frames: a 32-bit length, then that many bytes (at most
// kMaxFrame).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace remoting {

inline constexpr uint32_t kMaxFrame = 256u * 1024 * 1024;

// An owned file descriptor.
class SocketFd {
public:
    SocketFd() = default;
    explicit SocketFd(int fd) : fd_(fd) {}
    ~SocketFd();
    SocketFd(SocketFd&& other) noexcept : fd_(other.release()) {}
    SocketFd& operator=(SocketFd&& other) noexcept;
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Listens at `path`. A socket file left by a service that has ended is
// replaced; error 70 when another service answers there, when the path is
// something else, or when the folder belongs to another user or others may
// write to it.
SocketFd listenAt(const std::string& path);
// Connects to the service at `path` and checks that it runs as this user;
// error 0x800706BA when nobody answers there.
SocketFd connectTo(const std::string& path);
// The user id of the process at the other end, or nothing.
std::optional<uint32_t> peerUid(int fd);

// Error 0x800706BE when the frame cannot be sent whole.
void sendFrame(int fd, std::string_view payload);
// The next frame, or nothing when the other end closed between frames;
// error 0x800706BE for a frame cut short or too long.
std::optional<std::string> receiveFrame(int fd);

}  // namespace remoting
