#pragma once
// A PostgreSQL server of the test's own: initdb into a temporary folder, the postmaster
// listening on a Unix socket in that folder only (listen_addresses = ''), stopped with
// pg_ctl when the test program ends. Run as root, initdb and postgres run as `nobody`, who
// owns the folder (PostgreSQL refuses to run as root). The postmaster is a child of the test
// program that dies with it, so a test that crashes leaves no server behind.
//
// Each caller of newSchema() gets a schema of its own in one database, so the tests of a
// program share one server and never see each other's rows.
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace lexitorn::test {

class PgCluster {
  public:
    // The one server of this test program, started at the first call; null when it cannot
    // run, with the reason in `why()`.
    static PgCluster& shared() {
        static PgCluster cluster;
        return cluster;
    }

    bool ok() const { return postmaster_ > 0; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& folder() const { return folder_; }

    // A libpq connection string to the test database.
    std::string connection(const std::string& extra = {}) const {
        return "host=" + folder_.string() + " port=" + std::to_string(kPort) +
               " dbname=lexitorn user=postgres" + (extra.empty() ? "" : " " + extra);
    }
    // A fresh, empty schema; the connection string of the store that uses it (its tables
    // are created there through the search path).
    std::string newSchema() {
        const std::string name = "t" + std::to_string(++schemas_);
        if (!execute("CREATE SCHEMA " + name)) return {};
        return connection("options='-c search_path=" + name + "'");
    }
    // Runs SQL text on the test database; false after printing the server's message.
    bool execute(const std::string& sql, const std::string& conninfo = {}) const {
        PGconn* c = PQconnectdb((conninfo.empty() ? connection() : conninfo).c_str());
        bool done = false;
        if (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = PQexec(c, sql.c_str());
            done = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            if (!done) std::fprintf(stderr, "test database: %s", PQresultErrorMessage(r));
            PQclear(r);
        } else {
            std::fprintf(stderr, "test database: %s", PQerrorMessage(c));
        }
        PQfinish(c);
        return done;
    }

    ~PgCluster() {
        if (postmaster_ <= 0) return;
        // pg_ctl stops the postmaster it finds in the data folder; SIGKILL if that fails.
        runAs({bin("pg_ctl"), "-D", (folder_ / "data").string(), "-m", "immediate", "-s", "-w",
               "stop"});
        for (int i = 0; i < 200; ++i) {
            if (waitpid(postmaster_, nullptr, WNOHANG) == postmaster_) {
                postmaster_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (postmaster_ > 0) {
            kill(postmaster_, SIGKILL);
            waitpid(postmaster_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

  private:
    static constexpr int kPort = 5432;  // only names the socket file: no TCP listener

    PgCluster() {
        binDir_ = findBinaries();
        if (binDir_.empty()) {
            why_ = "PostgreSQL's initdb and postgres are not installed (scripts/install-deps)";
            return;
        }
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("lexitorn-pg-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 100000));
        std::filesystem::create_directories(folder_);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr) {
                why_ = "running as root and there is no user nobody to run PostgreSQL as";
                return;
            }
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            if (chown(folder_.c_str(), uid_, gid_) != 0) {
                why_ = "cannot give the test folder to nobody";
                return;
            }
        }
        const std::string data = (folder_ / "data").string();
        if (runAs({bin("initdb"), "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                   "--locale=C", "--no-sync"},
                  folder_ / "initdb.log") != 0) {
            why_ = "initdb failed (see " + (folder_ / "initdb.log").string() + ")";
            return;
        }
        // Speed over durability: the data is thrown away at the end.
        postmaster_ = spawnAs(
            {bin("postgres"), "-D", data, "-k", folder_.string(), "-p", std::to_string(kPort), "-c",
             "listen_addresses=", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
             "full_page_writes=off", "-c", "max_connections=200"},
            folder_ / "postgres.log", /*dieWithParent=*/true);
        for (int i = 0; i < 600 && postmaster_ > 0; ++i) {
            if (PQping(("host=" + folder_.string() + " port=" + std::to_string(kPort) +
                        " dbname=postgres user=postgres")
                           .c_str()) == PQPING_OK)
                break;
            if (waitpid(postmaster_, nullptr, WNOHANG) == postmaster_) postmaster_ = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (postmaster_ <= 0 ||
            !execute("CREATE DATABASE lexitorn", "host=" + folder_.string() +
                                                     " port=" + std::to_string(kPort) +
                                                     " dbname=postgres user=postgres")) {
            why_ = "PostgreSQL did not start (see " + (folder_ / "postgres.log").string() + ")";
            if (postmaster_ > 0) kill(postmaster_, SIGKILL), waitpid(postmaster_, nullptr, 0);
            postmaster_ = 0;
        }
    }

    std::string bin(const std::string& name) const { return (binDir_ / name).string(); }

    // The folder of initdb, pg_ctl and postgres: the newest /usr/lib/postgresql/N/bin, or
    // the folder of an initdb on the PATH.
    static std::filesystem::path findBinaries() {
        std::error_code ec;
        std::filesystem::path best;
        int bestVersion = -1;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto dir = e.path() / "bin";
            const int version = std::atoi(e.path().filename().c_str());
            if (std::filesystem::exists(dir / "postgres", ec) &&
                std::filesystem::exists(dir / "initdb", ec) && version > bestVersion) {
                best = dir;
                bestVersion = version;
            }
        }
        if (!best.empty()) return best;
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            for (std::size_t start = 0; start <= p.size();) {
                const auto end = std::min(p.find(':', start), p.size());
                const std::filesystem::path dir = p.substr(start, end - start);
                if (std::filesystem::exists(dir / "initdb", ec) &&
                    std::filesystem::exists(dir / "postgres", ec))
                    return std::filesystem::canonical(dir / "postgres", ec).parent_path();
                start = end + 1;
            }
        }
        return {};
    }

    // Starts `args` as the PostgreSQL user, output to `log`; its pid, 0 on failure.
    pid_t spawnAs(const std::vector<std::string>& args, const std::filesystem::path& log,
                  bool dieWithParent) const {
        // Everything the child needs is made before fork: between fork and exec it only calls
        // functions that are safe there (another thread may hold the allocator's lock).
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string logFile = log.string();
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid != 0) return pid < 0 ? 0 : pid;
        if (gid_ != 0 || uid_ != 0) {
            if (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0) _exit(126);
        }
        // After setuid, which clears it.
        if (dieWithParent && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent))
            _exit(126);
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Runs `args` as the PostgreSQL user to its end; its exit status (-1: did not exit).
    int runAs(const std::vector<std::string>& args,
              const std::filesystem::path& log = "/dev/null") const {
        const pid_t pid = spawnAs(args, log, false);
        if (pid <= 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    std::filesystem::path binDir_;
    std::filesystem::path folder_;
    std::string why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    pid_t postmaster_ = 0;
    std::atomic<int> schemas_{0};
};

}  // namespace lexitorn::test
