// The peers of the HTTP benchmarks: a server that answers every POST to a path with a constant
// body, read once from a file, either with the game server's own listener or with
// cpp-httplib. It listens on 127.0.0.1 on a free port and prints "listening on
// 127.0.0.1:PORT" as its first line, like lexitorn-server; it runs until it is killed.
//
//   http_peer listener|httplib THREADS PATH STATUS BODYFILE [PATH STATUS BODYFILE ...]
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "server/http/HttpListener.h"

namespace {

struct Constant {
    int status = 200;
    std::string body;
};

int usage() {
    std::fprintf(stderr,
                 "usage: http_peer listener|httplib THREADS PATH STATUS BODYFILE "
                 "[PATH STATUS BODYFILE ...]\n");
    return 2;
}

int runListener(int threads, const std::map<std::string, Constant>& answers) {
    server::http::HttpLimits limits;
    limits.threads = threads;
    server::http::HttpListener listener(
        limits,
        [&](const server::http::HttpRequest& request) {
            server::http::HttpResponse r;
            const auto it = answers.find(request.path);
            if (it == answers.end()) {
                r.status = 404;
                r.body = "{}";
                return r;
            }
            r.status = it->second.status;
            r.body = it->second.body;
            return r;
        },
        [](int) { return std::string("{}"); });
    std::string error;
    if (!listener.bind("127.0.0.1", 0, &error)) {
        std::fprintf(stderr, "http_peer: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", listener.port());
    std::fflush(stdout);
    listener.run();
    return 0;
}

int runHttplib(int threads, const std::map<std::string, Constant>& answers) {
    httplib::Server server;
    // As a server for phones would run it: no Nagle delay on small answers, and connections
    // kept open for as many requests as the client sends (the default closes after 5).
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
    server.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    for (const auto& [path, answer] : answers) {
        const Constant* constant = &answer;
        server.Post(path, [constant](const httplib::Request&, httplib::Response& res) {
            res.status = constant->status;
            res.set_content(constant->body, "application/json; charset=utf-8");
        });
    }
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "http_peer: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || (argc - 3) % 3 != 0) return usage();
    const std::string kind = argv[1];
    const int threads = std::atoi(argv[2]);
    if (threads <= 0 || (kind != "listener" && kind != "httplib")) return usage();
    std::map<std::string, Constant> answers;
    for (int i = 3; i + 2 < argc; i += 3) {
        std::ifstream in(argv[i + 2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "http_peer: cannot read %s\n", argv[i + 2]);
            return 1;
        }
        answers[argv[i]] = {std::atoi(argv[i + 1]),
                            std::string(std::istreambuf_iterator<char>(in), {})};
    }
    return kind == "listener" ? runListener(threads, answers) : runHttplib(threads, answers);
}
