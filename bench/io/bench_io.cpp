// The key-value store on a real file: what one saved write costs the frame it happens in.
// The file lives in LEXITORN_BENCH_DIR when set, else in the system's temporary folder
// (put it on the same kind of disk as the app's data folder for a meaningful figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

class BenchDir {
  public:
    BenchDir() {
        const char* base = std::getenv("LEXITORN_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "lexi-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a bench folder");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "prefs.sqlite"; }

  private:
    fs::path path_;
};

// setInt + save of one key: one committed, synced transaction per iteration.
void BM_StoreSetIntAndSave(benchmark::State& state) {
    BenchDir dir;
    auto store = KeyValueStore::open(dir.file());
    // A store of realistic size: the game's keys plus a saved classic game.
    for (int i = 0; i < 20; ++i) store->setInt("key" + std::to_string(i), i);
    store->setString("classicresponse", std::string(40 * 1024, 'x'));
    store->save();
    std::int32_t n = 0;
    for (auto _ : state) {
        store->setInt("gamecount", ++n);
        store->save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetIntAndSave)->Unit(benchmark::kMicrosecond);

// setString + save of a 40 KB value (a classic join answer being stored for resume).
void BM_StoreSetLargeStringAndSave(benchmark::State& state) {
    BenchDir dir;
    auto store = KeyValueStore::open(dir.file());
    std::string body(40 * 1024, 'y');
    std::size_t n = 0;
    for (auto _ : state) {
        body[n++ % body.size()] = 'z';
        store->setString("classicresponse", body);
        store->save();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_StoreSetLargeStringAndSave)->Unit(benchmark::kMicrosecond);

// A read: served from memory, no file access.
void BM_StoreGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = KeyValueStore::open(dir.file());
    store->setInt("gamecount", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("gamecount"));
}
BENCHMARK(BM_StoreGetInt);

}  // namespace

BENCHMARK_MAIN();
