#pragma once
// The reference game server on 127.0.0.1 for scene tests: an embedded store in `dataDir`, a
// fixed seed, an ephemeral port. Null (with the reason in `error`) when it cannot start.
#include <filesystem>
#include <memory>
#include <string>

#include "server/http/GameServer.h"

namespace game::testing {

inline std::unique_ptr<server::http::GameServer> startReferenceServer(
    const std::filesystem::path& dataDir, std::string& error) {
    server::http::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.dataDir = dataDir;
    options.seed = 2026;
    options.logRequests = false;
    options.threads = 2;
    auto server = server::http::GameServer::create(options, &error);
    if (!server) return nullptr;
    if (!server->bind(&error) || !server->start()) return nullptr;
    return server;
}

// The server's base address.
inline std::string baseOf(const server::http::GameServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.port());
}

}  // namespace game::testing
