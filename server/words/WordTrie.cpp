#include "server/words/WordTrie.h"

namespace server::words {

WordTrie::WordTrie() : nodes_(1) {}

WordTrie::WordTrie(const std::vector<std::string>& words) {
    // Breadth-first over ranges of the sorted list: the words under one node form a
    // contiguous range, and its children are appended together, so they sit side by side.
    struct Task {
        NodeId node;
        std::uint32_t lo;
        std::uint32_t hi;
        std::uint32_t depth;
    };
    nodes_.reserve(words.size() * 3 + 1);
    nodes_.push_back(Node{});
    std::vector<Task> tasks;
    tasks.reserve(words.size() * 3 + 1);
    tasks.push_back({kRoot, 0, static_cast<std::uint32_t>(words.size()), 0});
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        const Task task = tasks[t];  // a copy: push_back below may move the vector
        std::uint32_t lo = task.lo;
        if (lo < task.hi && words[lo].size() == task.depth) {
            nodes_[task.node].word = static_cast<std::int32_t>(lo);
            ++lo;  // sorted order puts the word equal to the prefix first
        }
        const auto first = static_cast<std::uint32_t>(nodes_.size());
        std::uint32_t mask = 0;
        for (std::uint32_t i = lo; i < task.hi;) {
            const char c = words[i][task.depth];
            std::uint32_t j = i + 1;
            while (j < task.hi && words[j][task.depth] == c) ++j;
            const int letter = c - 'A';
            if (letter >= 0 && letter < 26) {
                mask |= 1u << letter;
                const auto id = static_cast<NodeId>(nodes_.size());
                nodes_.push_back(Node{});
                tasks.push_back({id, i, j, task.depth + 1});
            }
            i = j;
        }
        nodes_[task.node].mask = mask;
        nodes_[task.node].first = first;
    }
}

WordTrie::NodeId WordTrie::find(std::string_view prefix) const {
    NodeId node = kRoot;
    for (char c : prefix) {
        node = child(node, c - 'A');
        if (node == kNone) return kNone;
    }
    return node;
}

}  // namespace server::words
