#pragma once
// A raw TCP connection for tests that look at the bytes a server sends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexitorn::test {

// A plain TCP connection to 127.0.0.1 that sends and reads raw bytes, with bounded waits.
// `from` is the client's own address: another loopback address is another client.
class RawConnection {
  public:
    explicit RawConnection(int port, const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in self{};
        self.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &self.sin_addr);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // False once the peer has closed or a write fails.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Everything the server sends until it closes or `limit` passes.
    std::string readAll(std::chrono::milliseconds limit) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (::poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) break;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    // The first answer the server sends (its headers and Content-Length bytes of body).
    std::string readAnswer(std::chrono::milliseconds limit) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (const auto head = out.find("\r\n\r\n"); head != std::string::npos) {
                const auto at = out.find("Content-Length: ");
                const std::size_t length =
                    at == std::string::npos ? 0 : std::stoul(out.substr(at + 16));
                if (out.size() >= head + 4 + length) return out;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    // Whether the server has closed its side already (nothing waits).
    bool closedNow() {
        pollfd p{fd_, POLLIN, 0};
        char c;
        return ::poll(&p, 1, 0) > 0 && ::recv(fd_, &c, 1, MSG_PEEK) <= 0;
    }
    // A small send buffer: writes wait for the server to take the bytes.
    void limitSendBuffer() {
        const int size = 16 * 1024;
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    }
    // Whether the server has sent something (or closed) within `limit`; nothing is read.
    bool waitReadable(std::chrono::milliseconds limit) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
    }
    // Whether the server has closed its side within `limit`.
    bool closedWithin(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                if (::recv(fd_, buf, sizeof buf, 0) <= 0) return true;
            }
        }
        return false;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace lexitorn::test
