// The game program itself, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/TempDir.h"

namespace {

// LEXITORN_BINARY_DIR must be a string literal, since the path is joined to it by the compiler.
const std::string kApp = LEXITORN_BINARY_DIR "/apps/lexitorn/lexitorn";

// Runs the program with `args` (already quoted) and its saved state in `data`; returns
// its exit code.
int run(const std::string& args, const test::TempDir& data) {
    // The assignment before the program name sets the variable for this one command. The shell
    // splits args, so several options fit in one string.
    const std::string command = "LEXITORN_DATA_DIR='" + data.path().string() + "' '" + kApp + "' " +
                                args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which has to be decoded. The -1 for an abnormal end
    // differs from the codes the tests expect, 0 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(App, DrawsEveryPlayableSceneIntoAPicture) {
    test::TempDir data("lexitorn-app");
    std::string pictures[3];
    int i = 0;
    for (const char* scene :
         {"--scene StartNew", "--scene ClassicGame --demo", "--scene ClassicGameUntimed --demo"}) {
        SCOPED_TRACE(scene);
        const auto png = data.path() / ("picture" + std::to_string(i) + ".png");
        // Stops the test on failure, as there would be no picture to read or compare.
        ASSERT_EQ(
            run("--screenshot '" + png.string() + "' " + scene + " --size 316x683 --seconds 1.5",
                data),
            0);
        pictures[i] = test::readFile(png);
        ASSERT_GT(pictures[i].size(), 1000u);
        // The first eight bytes of a PNG file are its fixed signature.
        EXPECT_EQ(pictures[i].substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        ++i;
    }
    // The demo levels are drawn, not the home screen they would fall back to.
    EXPECT_NE(pictures[1], pictures[0]);
    EXPECT_NE(pictures[2], pictures[0]);
}

// Runs the program like run() and returns what it wrote on stdout and on stderr.
struct Output {
    int code = -1;
    std::string out, err;
};
// Both streams go to files in the data folder, which the next call with the same folder
// overwrites.
Output capture(const std::string& args, const test::TempDir& data) {
    const auto out = data.path() / "stdout.txt", err = data.path() / "stderr.txt";
    // Drops any LEXITORN_SETTINGS inherited from the caller's environment, so that it cannot
    // change the output being checked.
    const std::string command = "env -u LEXITORN_SETTINGS LEXITORN_DATA_DIR='" +
                                data.path().string() + "' '" + kApp + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // The files are read only after the program has ended, when both are complete.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readFile(out), test::readFile(err)};
}

TEST(App, HelpDocumentsEveryOptionAndPrintsNothingElse) {
    test::TempDir data("lexitorn-app");
    const Output help = capture("--help", data);
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--data DIR", "--settings FILE", "--server URL", "--test-mode", "--seed N", "--headless",
          "--script FILE|-", "--scene NAME", "--demo", "--screenshot PATH", "--size WxH",
          "--seconds S", "--software", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // rfind with position 0 can match only at the very start, so the usage line must come first.
    EXPECT_EQ(help.out.rfind("Usage: lexitorn", 0), 0u);
    EXPECT_EQ(help.err, "");
}

TEST(App, BadCommandLinesAreRefusedWithAReason) {
    test::TempDir data("lexitorn-app");
    // Each message is a fragment to be found in stderr, so the program may print more around it.
    // Port 99999 is refused because ports end at 65535.
    const std::pair<const char*, const char*> cases[] = {
        {"--no-such-option", "unknown option: --no-such-option"},
        {"--server ftp://example.org", "bad server address: ftp://example.org"},
        {"--server http://", "bad server address"},
        {"--server http://host:99999", "bad server address"},
        {"--server 'http://host/path'", "bad server address"},
        {"--settings /nonexistent/lexitorn.ini", "cannot read the settings file"},
        {"--seed -4", "bad value for --seed"},
        {"--seed", "needs a value"},
        {"--script /nonexistent/script.txt", "cannot read the script"},
        {"--headless --scene NoSuchScene", "no scene named NoSuchScene"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const Output o = capture(args, data);
        // These checks do not stop the loop, so one run reports every case that fails.
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST(App, OptionsAreCheckedAndDocumented) {
    test::TempDir data("lexitorn-app");
    EXPECT_EQ(run("--help", data), 0);
    EXPECT_EQ(run("--no-such-option", data), 2);
    // An unknown scene is refused for a screenshot too, not just with --headless as in the cases
    // above.
    EXPECT_EQ(run("--screenshot x.png --scene NoSuchScene", data), 2);
    EXPECT_EQ(run("--screenshot x.png --size 0x10", data), 2);
    EXPECT_EQ(run("--screenshot x.png --seconds -1", data), 2);
    // StartNew does not go with --demo, while the classic scenes in the picture test accept it.
    EXPECT_EQ(run("--screenshot x.png --scene StartNew --demo", data), 2);
}

}  // namespace
