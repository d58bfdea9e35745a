#pragma once
// Helpers shared by the tests of the server's word, classic and board libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "server/words/Dictionary.h"

namespace server::words::testing {

// The installed scowl lists, read once per test program (nullptr when they cannot be read;
// tests assert on that, since the scowl package is a build dependency).
inline const Dictionary* scowl() {
    static const std::optional<Dictionary> dict = Dictionary::load();
    return dict ? &*dict : nullptr;
}

// A temporary folder removed with everything in it when the object ends.
class TempFolder {
  public:
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "lexitorn-words-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out << text;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace server::words::testing
