// The Huffman trees of a Smacker clip: bits read from the lowest bit of
// each byte up, and the four trees of 16-bit values with their three
// most-recent-value leaves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SmkBits {
    const uint8_t *data;
    size_t size;        // bytes
    size_t pos;         // bits read
    bool overrun;       // a read went past the end

    int bit();
    unsigned bits(int n);
};

struct SmkBigTree {
    // Node entries hold SMK_NODE | the size of their left subtree; leaves
    // hold their value. Leaves named by the escapes hold the recent values.
    std::vector<int32_t> values;
    int last[3];

    // 0 with a message when the tree data is broken.
    bool read(SmkBits &bits, uint32_t alloc_size, const char **fault);
    void reset_recent();
    int decode(SmkBits &bits);
};
