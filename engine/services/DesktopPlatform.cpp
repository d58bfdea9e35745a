// The desktop's side of the platform services: addresses go to the system's opener program,
// and the device id is a file in the data folder.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/services/Platform.h"
#include "engine/services/PlatformSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace engine::services::detail {
namespace {

bool validDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> readDeviceId(const std::filesystem::path& file, bool& present) {
    std::error_code ec;
    present = std::filesystem::exists(file, ec);
    if (!present) return std::nullopt;
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    if (validDeviceId(id)) return id;
    return std::nullopt;
}

// Writes a new id into a private file next to `file`; returns its name, or empty.
std::filesystem::path writeTemporaryId(const std::filesystem::path& file, const std::string& id) {
    const std::filesystem::path temp =
        file.string() + ".new-" + std::to_string(getpid()) + "-" + randomHex(16).substr(0, 8);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    const std::string line = id + "\n";
    const bool ok =
        write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
    close(fd);
    if (!ok) {
        unlink(temp.c_str());
        return {};
    }
    return temp;
}

// The opener's full path: as given when it names a path, else found on PATH.
std::string findProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t sep = dirs.find(':');
        std::string dir(dirs.substr(0, sep));
        dirs = sep == std::string_view::npos ? std::string_view{} : dirs.substr(sep + 1);
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

// Starts `program address` detached: a double fork, so the opener is adopted by init and
// never left as our zombie; a close-on-exec pipe tells whether the exec worked.
bool launchOpener(const std::string& program, const std::string& address, std::string& why) {
    const std::string path = findProgram(program);
    if (path.empty()) {
        why = program + " not found";
        return false;
    }
    // Everything the children need is prepared here: after fork they only make
    // async-signal-safe calls.
    std::string arg0 = program, arg1 = address;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        why = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        close(fds[0]);
        setsid();
        execv(path.c_str(), argv);
        const int err = errno;
        (void)!write(fds[1], &err, sizeof err);
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "could not start a process";
        return false;
    }
    if (n == static_cast<ssize_t>(sizeof err)) {
        why = std::strerror(err);
        return false;
    }
    return true;
}

bool systemShare(const std::string&, const std::string&) {
    return false;
}

bool systemRandom(unsigned char* bytes, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = getrandom(bytes + got, count - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string storedDeviceId() {
    const std::filesystem::path file = KeyValueStore::dataDir() / "device-id";
    bool present = false;
    if (auto id = readDeviceId(file, present)) {
        return *id;
    }
    if (present) log::error("The device id file is unreadable; making a new device id");

    const std::string id = randomHex(16);
    const std::filesystem::path temp = writeTemporaryId(file, id);
    if (temp.empty()) {
        log::error("Cannot store the device id in " + file.parent_path().string() +
                   "; it holds for this run only");
        return id;
    }
    if (!present) {
        // link() never replaces: when another process created the file first, its id wins.
        if (link(temp.c_str(), file.c_str()) == 0) {
            unlink(temp.c_str());
            return id;
        }
        bool again = false;
        if (errno == EEXIST) {
            if (auto theirs = readDeviceId(file, again)) {
                unlink(temp.c_str());
                return *theirs;
            }
        }
    }
    // Replacing an unreadable file (or a file system without hard links): rename is atomic.
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        unlink(temp.c_str());
        log::error("Cannot store the device id in " + file.parent_path().string() +
                   "; it holds for this run only");
    }
    return id;
}

}  // namespace engine::services::detail
