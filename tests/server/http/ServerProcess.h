#pragma once
// The real lexitorn-server program started on a free port of 127.0.0.1 with a data folder of
// the caller's; killed when the object goes, so a failing check never leaves it running.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace lexitorn::test {

class ServerProcess {
  public:
    // `extra` options come after --listen, --data and --seed (no --data when `dataDir` is
    // empty: a --store among `extra` then).
    ServerProcess(const std::string& binary, const std::string& dataDir,
                  std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0"};
        if (!dataDir.empty()) args.insert(args.end(), {"--data", dataDir});
        args.insert(args.end(), {"--seed", "3"});
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // fork and exec rather than posix_spawn, for the parent-death signal: a test program
        // that crashes takes its servers with it. Between the two the child only calls
        // functions that are safe there.
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(126);
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        const bool spawned = pid_ > 0;
        close(out[1]);
        if (!spawned) {
            pid_ = 0;
            close(out[0]);
            return;
        }
        // The first line on stdout names the address.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') firstLine_ += c;
        close(out[0]);
        const auto colon = firstLine_.rfind(':');
        if (colon != std::string::npos) port_ = std::atoi(firstLine_.c_str() + colon + 1);
    }
    ~ServerProcess() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // SIGKILL, as a crash or the machine going would end it: nothing is flushed or closed.
    void killHard() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }

    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int terminate() {
        if (pid_ <= 0 || kill(pid_, SIGTERM) != 0) return -1;
        int status = 0;
        const bool waited = waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Resident memory of the program in KiB, -1 when it cannot be read.
    long residentKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

  private:
    pid_t pid_ = 0;
    int port_ = 0;
    std::string firstLine_;
};

}  // namespace lexitorn::test
