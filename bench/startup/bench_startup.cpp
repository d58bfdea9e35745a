// Cold start of the game against its peer: `lexitorn --screenshot OUT --scene ClassicGame
// --demo` against startup_peer (SDL2 + SDL2_ttf + SDL2_image writing a PNG of the same size),
// run alternately, each in a fresh process. Prints the median wall time and the median peak
// memory (the child's own getrusage) of each, and their ratios.
//   bench_startup [--rounds N]   (other arguments are ignored)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Runs a program to its end; its time and its own peak resident memory.
Run runOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double spread(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return v.empty() ? 0 : *hi - *lo;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lexitorn-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string size = "632x1366";
    // The game keeps its stored state in a data folder of its own for this run.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const std::vector<std::string> game{LEXITORN_GAME,
                                        "--screenshot",
                                        (dir / "game.png").string(),
                                        "--scene",
                                        "ClassicGame",
                                        "--demo",
                                        "--size",
                                        size};
    const std::vector<std::string> peer{STARTUP_PEER, (dir / "peer.png").string(), "632", "1366",
                                        engine::render::fontPath(false)};
    std::vector<double> gameTime, gameMem, peerTime, peerMem;
    runOnce(game);  // warms the file cache for both
    runOnce(peer);
    for (int r = 0; r < rounds; ++r) {
        for (const bool isGame : {true, false}) {
            const Run run = runOnce(isGame ? game : peer);
            if (!run.ok) {
                std::fprintf(stderr, "bench_startup: %s failed\n", isGame ? "lexitorn" : "peer");
                std::filesystem::remove_all(dir);
                return 1;
            }
            (isGame ? gameTime : peerTime).push_back(run.seconds);
            (isGame ? gameMem : peerMem).push_back(run.peakMiB);
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("cold start, %d interleaved rounds (median, spread)\n", rounds);
    std::printf("  lexitorn screenshot  %.3f s (%.3f)  %.1f MiB (%.1f)\n", median(gameTime),
                spread(gameTime), median(gameMem), spread(gameMem));
    std::printf("  SDL peer             %.3f s (%.3f)  %.1f MiB (%.1f)\n", median(peerTime),
                spread(peerTime), median(peerMem), spread(peerMem));
    std::printf("pair: cold start time %.3f s vs %.3f s = %.2fx (goal <= 1.5x)\n", median(gameTime),
                median(peerTime), median(gameTime) / median(peerTime));
    std::printf("pair: cold start peak memory %.1f MiB vs %.1f MiB = %.2fx (goal <= 1.5x)\n",
                median(gameMem), median(peerMem), median(gameMem) / median(peerMem));
    return 0;
}
