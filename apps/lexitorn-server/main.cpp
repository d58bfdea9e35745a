// lexitorn-server: the reference game server of Lexitorn. See --help.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <pthread.h>

#include "server/http/CommandLine.h"
#include "server/http/GameServer.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Returns the exit status as well as printing, so main can end with this call's result.
int usageError(const std::string& message) {
    std::fprintf(stderr, "lexitorn-server: %s\nTry 'lexitorn-server --help'.\n", message.c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const auto cl = server::http::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) return usageError(cl.error);
    if (cl.help) {
        std::fputs(server::http::helpText().c_str(), stdout);
        return 0;
    }

    // SIGINT and SIGTERM are taken by sigwait below; blocked before any thread starts, so no
    // server thread is interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that arrives while the server is still starting stays pending because of this
    // mask, and sigwait takes it as soon as it is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto server = server::http::GameServer::create(cl.options, &error);
    if (!server) {
        std::fprintf(stderr, "lexitorn-server: %s\n", error.c_str());
        return kExitFailure;
    }
    if (!server->bind(&error)) {
        std::fprintf(stderr, "lexitorn-server: %s\n", error.c_str());
        // A failed bind ends with the same status as a bad command line, 2, while failures of
        // create and start give 1.
        return kExitUsage;
    }
    if (!server::http::isLoopback(server->host())) {
        std::fprintf(stderr, "lexitorn-server: listening on %s, which other machines may reach\n",
                     server->host().c_str());
    }
    if (!server->start()) {
        std::fprintf(stderr, "lexitorn-server: the server did not start\n");
        return kExitFailure;
    }
    const bool v6 = server->host().find(':') != std::string::npos;
    std::printf("lexitorn-server: listening on %s://%s%s%s:%d\n", server->tls() ? "https" : "http",
                v6 ? "[" : "", server->host().c_str(), v6 ? "]" : "", server->port());
    // Standard output is fully buffered when it is a pipe or a file, and main blocks next, so
    // without this flush a waiting reader would not see the address.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "lexitorn-server: stopping (signal %d)\n", signal);
    server->stop();
    return 0;
}
