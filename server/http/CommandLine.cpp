/*
 * Turns the server program's arguments into a ServerOptions, an error message or a wish for help.
 * parseCommandLine() walks the arguments once from left to right: lambdas inside it fetch a value,
 * check its range and record an error, and a chain of name tests stores the result. The first
 * error ends the walk. Rules that tie several options together are checked after it, since options
 * may come in any order.
 */
#include "server/http/CommandLine.h"

#include "server/http/Text.h"

namespace server::http {
namespace {

// Splits HOST:PORT and writes both parts into `o` only after both have been checked, so a refused
// text leaves `o` as it was. An IPv6 host must stand in brackets, which are not kept.
bool parseListen(const std::string& text, ServerOptions& o) {
    std::string host;
    std::string port;
    if (!text.empty() && text.front() == '[') {  // [::1]:8787
        const auto close = text.find(']');
        // The size test comes before the read of the character after the bracket: "[::1]" without
        // a port ends there. In "[::1]:8787" the bracket closes at index 4, the host is the 3
        // characters from index 1 and the port starts at index 6.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return false;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // The last colon is the cut. A bare "::1:8787" gives the host "::1", whose own colons get
        // it refused below, because without brackets address and port cannot be told apart.
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string::npos) return false;  // IPv6 needs brackets
    }
    const auto p = parseCount(port, 65535);
    if (host.empty() || !p) return false;
    o.host = host;
    o.port = static_cast<int>(*p);
    return true;
}

}  // namespace

// The literals join into one string, with a line break only where \n stands. The defaults in it
// are typed by hand: those of --rate-limit, --new-players and --max-connections-per-address repeat
// the 100, 30 and 64 set in parseCommandLine(), so a change there needs one here too.
std::string helpText() {
    return "Usage: lexitorn-server --data DIR [options]\n"
           "       lexitorn-server --store postgresql://... [options]\n"
           "\n"
           "The reference game server of Lexitorn: players, classic games and scores, contest\n"
           "cycles, practice boards and the tutorial, answered as JSON to form posts.\n"
           "\n"
           "Options:\n"
           "  --listen HOST:PORT   address to listen on (default 127.0.0.1:8787; only this "
           "machine\n"
           "                       can connect unless another address is given; [::1]:PORT for\n"
           "                       IPv6; port 0 picks a free port, printed at start)\n"
           "  --metrics HOST:PORT  also serve GET /metrics (Prometheus text format) and GET "
           "/health\n"
           "                       (200 once serving) on this address, for operators only; off\n"
           "                       unless given (see docs/deploy.md)\n"
           "  --data DIR           folder of the server's SQLite database, created when missing\n"
           "                       (required unless --store is given)\n"
           "  --store URL          a PostgreSQL database instead of the folder: a libpq\n"
           "                       connection string (postgresql://USER@HOST/DB or\n"
           "                       \"host=... dbname=...\"); several server processes may share\n"
           "                       one database (see docs/deploy.md). The schema is created\n"
           "                       on first use; a database of a newer server is refused\n"
           "  --store-connections N\n"
           "                       PostgreSQL connections this process keeps (default 8)\n"
           "  --tls-cert FILE      serve HTTPS with this PEM certificate (its chain may follow\n"
           "                       it in the file); needs --tls-key\n"
           "  --tls-key FILE       the PEM private key of --tls-cert\n"
           "  --web DIR            also serve the built web game in DIR (its index.html at /)\n"
           "  --words DIR          folder of the scowl word lists (default /usr/share/dict/scowl)\n"
           "  --wordnet DIR        WordNet 3.0 database of \"/define\" (default "
           "/usr/share/wordnet);\n"
           "                       without it the server starts and \"/define\" answers 503\n"
           "  --gcide FILES        second dictionary for words WordNet lacks, dictd files without\n"
           "                       their endings (default /usr/share/dictd/gcide; \"\" for none)\n"
           "  --seed N             seed of every board and classic game (default: the seed stored\n"
           "                       in DIR or the database, or a new random one that is then\n"
           "                       stored there; servers sharing a database agree on it)\n"
           "  --conquest-time MS   length of a contest play phase in ms (default 120000)\n"
           "  --score-time MS      length of the score phase after it in ms (default 20000)\n"
           "  --rank-time MS       length of the rank phase after that in ms (default 20000)\n"
           "  --board-pool N       number of boards the contest cycles take turns with (default "
           "64)\n"
           "  --classic-rounds N   levels of a classic game (default 10)\n"
           "  --threads N          threads answering requests (default 32): as many for the\n"
           "                       store, and network threads up to one per core\n"
           "  --rate-limit N       requests a second one client address may send; beyond it\n"
           "                       429 (default 100; 0 = no limit)\n"
           "  --new-players N      new players a minute one client address may register;\n"
           "                       beyond it 429 (default 30; 0 = no limit)\n"
           "  --max-connections N  open connections at most; one more is answered 503 "
           "(default 4096)\n"
           "  --max-connections-per-address N\n"
           "                       open connections one client address may hold; one more is\n"
           "                       answered 503 (default 64; 0 = no limit)\n"
           "  --request-timeout S  seconds a client has to send a whole request (default 10)\n"
           "  --quiet              no log line per request\n"
           "  --help               this text\n"
           "\n"
           "Exit status: 0 after SIGINT or SIGTERM, 1 when the data folder, the database, the\n"
           "certificate or the word lists cannot be used, 2 for a bad option or an address that "
           "cannot be listened on.\n";
}

// Looks at the text alone and resolves nothing. rfind() with position 0 can match only at the very
// start, which makes it a prefix test.
bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Fills the options in place over their defaults; a value given twice keeps the later one. --help
// does not end the walk, so a bad option after it still sets the error next to the help flag.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    ServerOptions& o = cl.options;
    // The program limits each client address by default; embedded servers (tests) choose.
    o.requestsPerSecond = 100;
    // The program defines words from the installed dictionaries; tests choose their own.
    o.definitionSources = words::DefinitionSources{};
    o.newPlayersPerMinute = 30;
    o.maxConnectionsPerAddress = 64;
    // Keeps the first message. When "--data" is the last argument, "needs a value" stays and is
    // not replaced by the check after the loop that finds no data folder.
    auto bad = [&](std::string message) {
        if (cl.error.empty()) cl.error = std::move(message);
    };
    for (std::size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Only the first "=" separates name and value, so "--store=host=db dbname=game" gives the
        // value "host=db dbname=game" whole. An argument that does not begin with "--" is left
        // uncut.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Brings the option's value into `value`, from behind the "=" or from the next argument.
        // The second way moves the loop's own index on, or the value would be read as an option in
        // the next round.
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                bad("option " + name + " needs a value");
                return false;
            }
            value = args[++i];
            return true;
        };
        auto number = [&](std::int64_t max, std::int64_t min = 0) -> std::optional<std::int64_t> {
            if (!take()) return std::nullopt;
            const auto n = parseCount(value, max);
            if (!n || *n < min) {
                bad("option " + name + " needs a whole number from " + std::to_string(min) +
                    " to " + std::to_string(max) + ", not \"" + value + "\"");
                return std::nullopt;
            }
            return n;
        };
        if (name == "--help" || name == "-h") {
            cl.help = true;
        } else if (name == "--quiet") {
            o.logRequests = false;
        } else if (name == "--listen") {
            if (take() && !parseListen(value, o))
                bad("option --listen needs HOST:PORT, not \"" + value + "\"");
        } else if (name == "--metrics") {
            // parseListen() writes to the host and port of what it is given, so it gets a scratch
            // object here; with `o` itself the metrics address would replace the one of --listen.
            ServerOptions at;
            if (take() && !parseListen(value, at))
                bad("option --metrics needs HOST:PORT, not \"" + value + "\"");
            o.metricsHost = at.host;
            o.metricsPort = at.port;
        } else if (name == "--data") {
            if (take()) {
                if (value.empty()) bad("option --data needs a folder");
                o.dataDir = value;
            }
        } else if (name == "--store") {
            if (take()) {
                if (value.empty()) bad("option --store needs a PostgreSQL connection string");
                o.storeUrl = value;
            }
        } else if (name == "--store-connections") {
            if (auto n = number(256, 1)) o.storeConnections = static_cast<int>(*n);
        } else if (name == "--tls-cert" || name == "--tls-key") {
            if (take()) {
                // Without this test "--tls-cert= --tls-key=" would leave both files empty, which
                // the pair check at the end cannot tell from neither option being given.
                if (value.empty()) bad("option " + name + " needs a file");
                (name == "--tls-cert" ? o.tlsCert : o.tlsKey) = value;
            }
        } else if (name == "--web") {
            if (take()) {
                if (value.empty()) bad("option --web needs a folder");
                o.webDir = value;
            }
        } else if (name == "--wordnet") {
            if (take()) {
                if (value.empty()) bad("option --wordnet needs a folder");
                o.definitionSources.wordnet = value;
            }
        } else if (name == "--gcide") {
            // An empty value is let through here, unlike in the branches around it: it means no
            // second dictionary.
            if (take()) o.definitionSources.gcide = value;
        } else if (name == "--words") {
            if (take()) {
                if (value.empty()) bad("option --words needs a folder");
                o.wordsDir = value;
            }
        } else if (name == "--seed") {
            if (take()) {
                // The whole unsigned 64-bit range.
                std::uint64_t seed = 0;
                // The largest 64-bit number has 20 digits. The empty value has to be refused here
                // because the loop below does not run for it and would leave a seed of 0.
                bool ok = !value.empty() && value.size() <= 20;
                for (char c : value) {
                    // Tests before multiplying, since an unsigned overflow would wrap unnoticed.
                    // After 1844674407370955161 a digit 5 passes, as (UINT64_MAX - 5) / 10 is that
                    // same number, and gives UINT64_MAX; for a digit 6 the quotient is one lower
                    // and the value is refused.
                    if (c < '0' || c > '9' ||
                        seed > (UINT64_MAX - static_cast<unsigned>(c - '0')) / 10) {
                        ok = false;
                        break;
                    }
                    seed = seed * 10 + static_cast<unsigned>(c - '0');
                }
                if (!ok) bad("option --seed needs a whole number from 0 to 18446744073709551615");
                o.seed = seed;
            }
        } else if (name == "--conquest-time") {
            // The bounds of the three phase options are those of validTimes() in Contest.cpp. A
            // value that passed here but failed there would make the contest drop all three times
            // for its defaults.
            if (auto n = number(kMaxPhaseMs, 1000)) o.contest.conquestMs = *n;
        } else if (name == "--score-time") {
            if (auto n = number(kMaxPhaseMs)) o.contest.scoreMs = *n;
        } else if (name == "--rank-time") {
            if (auto n = number(kMaxPhaseMs)) o.contest.rankMs = *n;
        } else if (name == "--board-pool") {
            if (auto n = number(100000, 1)) o.boardPool = static_cast<int>(*n);
        } else if (name == "--classic-rounds") {
            if (auto n = number(classic::kMaxRounds, 1)) o.classicRounds = static_cast<int>(*n);
        } else if (name == "--threads") {
            if (auto n = number(1024, 1)) o.threads = static_cast<int>(*n);
        } else if (name == "--rate-limit") {
            if (auto n = number(1000000)) o.requestsPerSecond = static_cast<double>(*n);
        } else if (name == "--new-players") {
            if (auto n = number(1000000)) o.newPlayersPerMinute = static_cast<int>(*n);
        } else if (name == "--max-connections") {
            if (auto n = number(1000000, 1)) o.maxConnections = static_cast<int>(*n);
        } else if (name == "--max-connections-per-address") {
            if (auto n = number(1000000)) o.maxConnectionsPerAddress = static_cast<int>(*n);
        } else if (name == "--request-timeout") {
            if (auto n = number(3600, 1)) o.requestTimeoutSeconds = static_cast<double>(*n);
        } else {
            bad("unknown option \"" + name + "\"");
        }
    }
    if (!cl.help && o.dataDir.empty() && o.storeUrl.empty())
        bad("option --data DIR (or --store URL) is required");
    if (!cl.help && !o.dataDir.empty() && !o.storeUrl.empty())
        bad("options --data and --store cannot be used together");
    // Comparing the two empty() results is true when exactly one of the files is given; half a
    // pair is refused here instead of going on to the server.
    if (!cl.help && o.tlsCert.empty() != o.tlsKey.empty())
        bad("options --tls-cert and --tls-key go together");
    return cl;
}

}  // namespace server::http
