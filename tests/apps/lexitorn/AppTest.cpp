// The game program itself, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

const std::string kApp = LEXITORN_BINARY_DIR "/apps/lexitorn/lexitorn";

// Runs the program with `args` (already quoted) and its saved state in `data`; returns
// its exit code.
int run(const std::string& args, const test::TempDir& data) {
    const std::string command = "LEXITORN_DATA_DIR='" + data.path().string() + "' '" + kApp + "' " +
                                args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(App, DrawsEveryPlayableSceneIntoAPicture) {
    test::TempDir data("lexitorn-app");
    for (const char* scene : {"StartNew", "ClassicGame", "ClassicGameUntimed"}) {
        SCOPED_TRACE(scene);
        const auto png = data.path() / (std::string(scene) + ".png");
        ASSERT_EQ(run("--screenshot '" + png.string() + "' --scene " + scene +
                          " --size 316x683 --seconds 1.5",
                      data),
                  0);
        const std::string bytes = test::readFile(png);
        ASSERT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
}

TEST(App, OptionsAreCheckedAndDocumented) {
    test::TempDir data("lexitorn-app");
    EXPECT_EQ(run("--help", data), 0);
    EXPECT_EQ(run("--no-such-option", data), 2);
    EXPECT_EQ(run("--screenshot x.png --scene NoSuchScene", data), 2);
    EXPECT_EQ(run("--screenshot x.png --size 0x10", data), 2);
    EXPECT_EQ(run("--screenshot x.png --seconds -1", data), 2);
}

}  // namespace
