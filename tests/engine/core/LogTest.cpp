// What the log writes to standard error with and without its debug lines, and that a sink
// gets every line whatever the switch says.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using engine::LogCapture;
namespace log = engine::log;

// Standard error of the test process sent to a file while it exists.
class StderrToFile {
  public:
    explicit StderrToFile(const std::filesystem::path& file) : file_(file) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* f = std::fopen(file.c_str(), "w");
        ::dup2(::fileno(f), STDERR_FILENO);
        std::fclose(f);
    }
    ~StderrToFile() { restore(); }
    // What was written, once standard error is back.
    std::string text() {
        restore();
        return test::readFile(file_);
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::filesystem::path file_;
    int saved_ = -1;
};

TEST(Log, ErrorLinesAlwaysReachStderrAndOrdinaryOnesOnlyWhenVerbose) {
    test::TempDir dir("lexitorn-log");
    const bool was = log::verbose();
    struct Case {
        bool verbose;
        const char* expected;
    } cases[] = {
        {false, "error: Cannot open the store\n"},
        {true, "POST \nerror: Cannot open the store\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verbose);
        log::setVerbose(c.verbose);
        StderrToFile err(dir.path() / "stderr.txt");
        log::info("POST ");
        log::error("Cannot open the store");
        EXPECT_EQ(err.text(), c.expected);
    }
    log::setVerbose(was);
}

TEST(Log, ASinkGetsEveryLineWhateverTheSwitch) {
    const bool was = log::verbose();
    log::setVerbose(false);
    {
        LogCapture capture;
        log::info("Join Result is {}");
        log::error("no answer");
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_TRUE(capture.has("Join Result is {}"));
        EXPECT_EQ(capture.errorCount(), 1);
    }
    log::setVerbose(was);
}

}  // namespace
