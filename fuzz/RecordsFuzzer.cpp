// Every answer record read from arbitrary bytes; a record that was read is written back and
// must read again to an equal record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "protocol/Records.h"

namespace {

template <class R>
void roundTrip(std::string_view bytes) {
    auto read = R::CreateFromJSON(bytes);
    if (!read.record) return;
    const std::string written = read.record->ToJSON();
    auto again = R::CreateFromJSON(written);
    FUZZ_CHECK(again.record.has_value());
    FUZZ_CHECK(*again.record == *read.record);
    FUZZ_CHECK(again.record->ToJSON() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // read failures write error lines; keep them off stderr
    quiet.clear();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace protocol;
    roundTrip<CLGlobalrankResponse>(bytes);
    roundTrip<CLPlayerRankResponse>(bytes);
    roundTrip<FBGetAccountsResponse>(bytes);
    roundTrip<FBLoginResponse>(bytes);
    roundTrip<FBchangeaccountRequest>(bytes);
    roundTrip<GameRankResponse>(bytes);
    roundTrip<GlobalrankResponse>(bytes);
    roundTrip<ClassicWord>(bytes);
    roundTrip<JoinClassicGame>(bytes);
    roundTrip<JoinClassicResponse>(bytes);
    roundTrip<JoinResponse>(bytes);
    roundTrip<PathResponse>(bytes);
    roundTrip<PlayerRankResponse>(bytes);
    roundTrip<ProfileResponse>(bytes);
    roundTrip<ScoreSubmitResponse>(bytes);
    roundTrip<StateResponse>(bytes);
    roundTrip<coinsResponse>(bytes);
    roundTrip<tutorialResponse>(bytes);
    roundTrip<updateNameResponse>(bytes);
    roundTrip<useAWSResponse>(bytes);
    return 0;
}
