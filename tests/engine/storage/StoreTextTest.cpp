// The text the browser's store keeps its entries in (engine/storage/web/StoreText.h): every
// value comes back as written, and an item that is not a whole store is refused, never read
// as a partial one.
#include "engine/storage/web/StoreText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::StoreText;

StoreText::Entries sample() {
    StoreText::Entries e;
    e["level"] = StoreText::Value(std::int32_t{-2147483647 - 1});
    e["coins"] = StoreText::Value(std::int32_t{2147483647});
    e["name"] = StoreText::Value(std::string("gs_abc12d"));
    e["empty"] = StoreText::Value(std::string());
    e["tricky:key 12:"] = StoreText::Value(std::string("3:abc.\n'quoted' \xc3\xa9"));
    e[""] = StoreText::Value(std::int32_t{7});
    return e;
}

TEST(StoreText, EveryValueComesBackAsWritten) {
    const auto entries = sample();
    const auto back = StoreText::decode(StoreText::encode(entries));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, entries);
    const auto none = StoreText::decode(StoreText::encode({}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(StoreText, DamagedItemsAreRefused) {
    const std::string whole = StoreText::encode(sample());
    // Every cut of the item short of its end is refused.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(StoreText::decode(whole.substr(0, n))) << "cut at " << n;
    const std::string cases[] = {
        "",
        "garbage",
        "LXKV2\n.",                        // another format
        "LXKV1\ni5:level3:1x2.",           // not a number
        "LXKV1\ni5:level0:.",              // an empty number
        "LXKV1\ni5:level11:99999999999.",  // out of range
        "LXKV1\nx5:level1:1.",             // unknown type
        "LXKV1\ns5:level9:short.",         // a length past the end
        "LXKV1\ns5:level1:a.extra",        // text after the end
        "LXKV1\ns-1:a1:b.",                // a negative length
    };
    for (const std::string& text : cases) EXPECT_FALSE(StoreText::decode(text)) << text;
}

}  // namespace
