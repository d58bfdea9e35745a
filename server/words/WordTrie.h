#pragma once
// A compact trie over upper-case words A-Z. Each node keeps a 26-bit mask of the letters
// that follow it; the children of a node are stored next to each other in letter order,
// so a child is found with one popcount. Built once from a sorted word list and then
// read-only (safe to read from several threads).
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server::words {

class WordTrie {
  public:
    using NodeId = std::uint32_t;
    static constexpr NodeId kRoot = 0;
    static constexpr NodeId kNone = UINT32_MAX;

    WordTrie();

    // `words` must be sorted ascending, free of duplicates, and hold only 'A'..'Z'.
    // The terminal node of words[i] carries i.
    explicit WordTrie(const std::vector<std::string>& words);

    // The child of `node` for letter index 0..25 ('A' = 0), or kNone.
    NodeId child(NodeId node, int letter) const {
        if (letter < 0 || letter >= 26 || node >= nodes_.size()) return kNone;
        const Node& n = nodes_[node];
        const std::uint32_t bit = 1u << letter;
        if ((n.mask & bit) == 0) return kNone;
        return n.first + static_cast<NodeId>(std::popcount(n.mask & (bit - 1)));
    }

    // The index of the word ending at `node`, or -1.
    std::int32_t word(NodeId node) const { return node < nodes_.size() ? nodes_[node].word : -1; }
    bool hasChildren(NodeId node) const { return childMask(node) != 0; }
    std::uint32_t childMask(NodeId node) const {
        return node < nodes_.size() ? nodes_[node].mask : 0;
    }

    // The node reached by the upper-case letters of `prefix` (kNone when absent or when
    // a character is not A-Z).
    NodeId find(std::string_view prefix) const;

    std::size_t nodeCount() const { return nodes_.size(); }

  private:
    struct Node {
        std::uint32_t mask = 0;   // letters that have a child
        std::uint32_t first = 0;  // index of the first child
        std::int32_t word = -1;   // index of the word ending here
    };
    std::vector<Node> nodes_;
};

}  // namespace server::words
