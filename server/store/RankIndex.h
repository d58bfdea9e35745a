#pragma once
// The place of every player in one ranking, kept in memory next to the table it mirrors so
// that a rank is found in O(log n) instead of by counting the rows above it. Ordered by score,
// highest first, then by the sequence number of the moment the score was reached (earlier
// first), then by id, so no two players share a place even in a hand-edited file.
//
// The order is held in a treap: a binary search tree by ranking order whose nodes also form a
// heap by a pseudo-random priority, which keeps its expected depth logarithmic whatever order
// the scores arrive in. Every node counts the nodes of its subtree, so the number of players
// ahead of one is summed on the way down to it. Scores and sequence numbers are compared as
// they are, so any 64-bit value ranks correctly.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace server::store {

class RankIndex {
  public:
    void clear() {
        nodes_.clear();
        where_.clear();
        root_ = kNone;
    }

    // Enters the player with this score, replacing an earlier entry. A player beyond the
    // index's capacity (2^32 - 1 entries) is left out, and rankOf answers 0 for them.
    void set(const std::string& id, std::int64_t score, std::int64_t seq) {
        if (nodes_.size() >= kNone && where_.find(id) == where_.end()) return;
        auto [it, added] = where_.try_emplace(id, static_cast<Index>(nodes_.size()));
        if (added) {
            // The map's key stays where it is for as long as the entry exists.
            nodes_.push_back({score, seq, &it->first, nextPriority()});
        } else {
            Node& n = nodes_[it->second];
            if (n.score == score && n.seq == seq) return;
            root_ = erase(root_, it->second);
            n.score = score;
            n.seq = seq;
            n.left = n.right = kNone;
            n.count = 1;
        }
        insert(it->second);
    }

    // 1 for the first place; 0 when the player is not ranked.
    std::int64_t rankOf(const std::string& id) const {
        const auto it = where_.find(id);
        if (it == where_.end()) return 0;
        const Node& target = nodes_[it->second];
        std::int64_t ahead = 0;
        for (Index t = root_; t != kNone;) {
            const Node& n = nodes_[t];
            if (t == it->second) return ahead + countOf(n.left) + 1;
            if (ranksAbove(target, n)) {
                t = n.left;
            } else {
                ahead += countOf(n.left) + 1;
                t = n.right;
            }
        }
        return 0;  // not reached: every entered player is in the tree
    }

    std::size_t size() const { return where_.size(); }

  private:
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    struct Node {
        std::int64_t score;
        std::int64_t seq;
        const std::string* id;  // the key of the player's entry in where_
        std::uint64_t priority;
        Index left = kNone;
        Index right = kNone;
        Index count = 1;  // nodes in this subtree
    };

    static bool ranksAbove(const Node& a, const Node& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.seq != b.seq) return a.seq < b.seq;
        return *a.id < *b.id;
    }

    Index countOf(Index t) const { return t == kNone ? 0 : nodes_[t].count; }

    void recount(Index t) {
        Node& n = nodes_[t];
        n.count = countOf(n.left) + countOf(n.right) + 1;
    }

    // SplitMix64: a well-spread sequence, the same in every run.
    std::uint64_t nextPriority() {
        std::uint64_t z = (priorityState_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Splits the tree at `t` into the nodes ranked above `key` and the rest.
    void split(Index t, const Node& key, Index& above, Index& rest) {
        if (t == kNone) {
            above = rest = kNone;
            return;
        }
        Node& n = nodes_[t];
        if (ranksAbove(n, key)) {
            split(n.right, key, n.right, rest);
            above = t;
        } else {
            split(n.left, key, above, n.left);
            rest = t;
        }
        recount(t);
    }

    // Joins two trees where every node of `a` ranks above every node of `b`.
    Index merge(Index a, Index b) {
        if (a == kNone) return b;
        if (b == kNone) return a;
        if (nodes_[a].priority > nodes_[b].priority) {
            nodes_[a].right = merge(nodes_[a].right, b);
            recount(a);
            return a;
        }
        nodes_[b].left = merge(a, nodes_[b].left);
        recount(b);
        return b;
    }

    void insert(Index node) {
        Index above = kNone, rest = kNone;
        split(root_, nodes_[node], above, rest);
        root_ = merge(merge(above, node), rest);
    }

    // The tree at `t` without `node` (which it holds).
    Index erase(Index t, Index node) {
        Node& n = nodes_[t];
        if (t == node) return merge(n.left, n.right);
        if (ranksAbove(nodes_[node], n))
            n.left = erase(n.left, node);
        else
            n.right = erase(n.right, node);
        recount(t);
        return t;
    }

    std::vector<Node> nodes_;
    std::unordered_map<std::string, Index> where_;
    Index root_ = kNone;
    std::uint64_t priorityState_ = 0;
};

}  // namespace server::store
