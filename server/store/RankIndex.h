#pragma once
// The place of every player in one ranking, kept in memory next to the table it mirrors so
// that a rank is found in O(log n) instead of by counting the rows above it. Ordered by score,
// highest first, then by the sequence number of the moment the score was reached (earlier
// first), then by id, so no two players share a place even in a hand-edited file.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace server::store {

class RankIndex {
  public:
    void clear() {
        tree_.clear();
        keys_.clear();
    }

    // Enters the player with this score, replacing an earlier entry.
    void set(const std::string& id, std::int64_t score, std::int64_t seq) {
        Key key{-score, seq, id};
        auto it = keys_.find(id);
        if (it != keys_.end()) {
            tree_.erase(it->second);
            it->second = key;
        } else {
            keys_.emplace(id, key);
        }
        tree_.insert(std::move(key));
    }

    // 1 for the first place; 0 when the player is not ranked.
    std::int64_t rankOf(const std::string& id) const {
        const auto it = keys_.find(id);
        if (it == keys_.end()) return 0;
        return static_cast<std::int64_t>(tree_.order_of_key(it->second)) + 1;
    }

    std::size_t size() const { return keys_.size(); }

  private:
    using Key = std::tuple<std::int64_t, std::int64_t, std::string>;  // (-score, seq, id)
    __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree_;
    std::unordered_map<std::string, Key> keys_;
};

}  // namespace server::store
