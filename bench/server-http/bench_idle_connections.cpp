// A normal client's request beside clients that hold connections open and send nothing (or
// one byte now and then): the time from connecting to the whole answer, with 0, 64 and 512
// such connections open. The server's listener waits on them on its event loop, so the
// figure should not change with their number.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "server/http/GameServer.h"

namespace {

std::unique_ptr<server::http::GameServer> gServer;

int connectToServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(gServer->port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One whole exchange on a fresh connection; false when no complete answer came.
bool oneRequest() {
    static const std::string request =
        "POST /coins HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: 10\r\nConnection: close\r\n\r\n"
        "_id=nobody";
    const int fd = connectToServer();
    if (fd < 0) return false;
    bool ok = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
              static_cast<ssize_t>(request.size());
    std::string answer;
    char buf[4096];
    while (ok) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok && answer.rfind("HTTP/1.1 200", 0) == 0;
}

void BM_RequestBesideIdleConnections(benchmark::State& state) {
    std::vector<int> idle;
    for (int i = 0; i < state.range(0); ++i) {
        const int fd = connectToServer();
        if (fd >= 0) idle.push_back(fd);
        // Every fourth one has started a request it never finishes.
        if (fd >= 0 && i % 4 == 0) ::send(fd, "POST /co", 8, MSG_NOSIGNAL);
    }
    std::int64_t failures = 0;
    for (auto _ : state)
        if (!oneRequest()) ++failures;
    for (int fd : idle) ::close(fd);
    state.counters["idle"] = static_cast<double>(idle.size());
    state.counters["failures"] = static_cast<double>(failures);
}

BENCHMARK(BM_RequestBesideIdleConnections)
    ->Arg(0)
    ->Arg(64)
    ->Arg(512)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    std::random_device rd;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("lexitorn-bench-idle-" + std::to_string(rd()));
    server::http::ServerOptions o;
    o.port = 0;
    o.dataDir = dataDir;
    o.seed = 1;
    o.logRequests = false;
    o.threads = 4;  // far fewer threads than waiting connections
    std::string error;
    gServer = server::http::GameServer::create(o, &error);
    if (!gServer || !gServer->bind(&error) || !gServer->start()) {
        std::fprintf(stderr, "bench_idle_connections: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gServer->stop();
    gServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
