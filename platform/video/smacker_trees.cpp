/*
 * Unpacks Huffman trees from a bit stream and decodes 16-bit values with them. SmkBigTree::read
 * first reads two byte trees and three escape values, then builds the value tree, whose leaves are
 * themselves coded as a low and a high byte through those byte trees. Both tree kinds lie flat in
 * pre-order, so a left child directly follows its node. The leaves named in last form a
 * recent-value list that decode rewrites as it goes, so decode and reset_recent need a successful
 * read first. Running out of data sets a sticky overrun flag, which the readers test.
 */
#include "platform/video/smacker_trees.h"

constexpr int32_t SMK_NODE = 0x40000000;
constexpr int MAX_DEPTH = 32;

int SmkBits::bit()
{
    // Past the end the result is 0 and pos stays put, so callers may read on and check overrun
    // afterwards.
    if (pos >= size * 8) {
        overrun = true;
        return 0;
    }
    int b = (data[pos >> 3] >> (pos & 7)) & 1;
    pos++;
    return b;
}

unsigned SmkBits::bits(int n)
{
    // The first bit read becomes the lowest: 1, 0, 1 with n = 3 gives 5.
    unsigned v = 0;
    for (int i = 0; i < n; i++)
        v |= (unsigned)bit() << i;
    return v;
}

namespace {

// A tree of byte values: node entries hold the index of their right child.
struct SmallTree {
    std::vector<int32_t> entries;
    int leaves = 0;

    bool read(SmkBits &bits, int depth, const char **fault)
    {
        if (depth > MAX_DEPTH || bits.overrun) {
            *fault = "a byte tree is too deep";
            return false;
        }
        if (bits.bit()) {
            size_t at = entries.size();
            entries.push_back(SMK_NODE);
            if (!read(bits, depth + 1, fault))
                return false;
            // The left subtree is complete now, so the next free index is the right child. A node
            // over leaves 5 and 9 becomes SMK_NODE | 2, 5, 9.
            entries[at] = SMK_NODE | (int32_t)entries.size();
            return read(bits, depth + 1, fault);
        }
        if (++leaves > 256) {
            *fault = "a byte tree has more than 256 leaves";
            return false;
        }
        entries.push_back((int32_t)bits.bits(8));
        return !bits.overrun;
    }

    int decode(SmkBits &bits) const
    {
        size_t i = 0;
        while (entries[i] & SMK_NODE)
            i = bits.bit() ? (size_t)(entries[i] & ~SMK_NODE) : i + 1;
        return entries[i];
    }
};

struct BigBuilder {
    SmkBigTree &tree;
    SmallTree low, high;
    int escapes[3];
    size_t limit;

    int read(SmkBits &bits, int depth, const char **fault)
    {
        if (depth > 500 || bits.overrun) {
            *fault = "a value tree is too deep";
            return -1;
        }
        if (tree.values.size() >= limit) {
            *fault = "a value tree is larger than its header says";
            return -1;
        }
        if (bits.bit()) {
            size_t at = tree.values.size();
            // Reserves the node's place ahead of its children; it is filled in by index because
            // push_back can move the storage.
            tree.values.push_back(0);
            int left = read(bits, depth + 1, fault);
            if (left < 0)
                return -1;
            tree.values[at] = SMK_NODE | left;
            int right = read(bits, depth + 1, fault);
            if (right < 0)
                return -1;
            // Returns the entries this subtree takes, which the parent stores as its skip
            // distance.
            return left + 1 + right;
        }
        int lo = low.decode(bits);
        int hi = high.decode(bits);
        int value = lo | hi << 8;
        for (int k = 0; k < 3; k++)
            if (value == escapes[k]) {
                // An escape marks a recent-value slot instead of a literal; with equal escapes the
                // first one wins.
                tree.last[k] = (int)tree.values.size();
                value = 0;
                break;
            }
        tree.values.push_back(value);
        return bits.overrun ? -1 : 1;
    }
};

}  // namespace

bool SmkBigTree::read(SmkBits &bits, uint32_t alloc_size, const char **fault)
{
    values.clear();
    last[0] = last[1] = last[2] = -1;
    if (!bits.bit()) {
        // No tree: every value is 0.
        values = {0, 0};
        // Entry 0 is a leaf, so decode uses no bits, and the three recent slots share entry 1.
        last[0] = last[1] = last[2] = 1;
        return true;
    }
    BigBuilder b{*this, {}, {}, {0, 0, 0}, 0};
    SmallTree *small[2] = {&b.low, &b.high};
    for (SmallTree *t : small) {
        if (!bits.bit()) {
            t->entries = {0};   // missing: the byte is always 0
            continue;
        }
        if (!t->read(bits, 0, fault))
            return false;
        bits.bit();
    }
    for (int &e : b.escapes)
        e = (int)bits.bits(16);
    // The header size is in bytes and an entry takes 4, rounded up: 10 bytes allow 3 entries.
    b.limit = ((size_t)alloc_size + 3) / 4;
    if (alloc_size >= 0x0FFFFFFF) {
        *fault = "a value tree is too large";
        return false;
    }
    if (b.read(bits, 0, fault) < 0) {
        if (!*fault)
            *fault = "the tree data ends early";
        return false;
    }
    bits.bit();
    if (bits.overrun) {
        *fault = "the tree data ends early";
        return false;
    }
    // An escape absent from the tree gets a spare leaf that no path reaches, so decode can index
    // all three slots unconditionally.
    for (int &l : last)
        if (l < 0) {
            l = (int)values.size();
            values.push_back(0);
        }
    return true;
}

void SmkBigTree::reset_recent()
{
    for (int l : last)
        values[l] = 0;
}

int SmkBigTree::decode(SmkBits &bits)
{
    size_t i = 0;
    while (values[i] & SMK_NODE) {
        if (bits.bit())
            i += values[i] & ~SMK_NODE;
        // Steps over the node itself; on a 1 bit the left subtree was already added, so a left
        // size of 1 leads from entry 0 to entry 2.
        i++;
    }
    int v = values[i];
    if (v != values[last[0]]) {
        // Shifts from the oldest slot up, so nothing is overwritten before it is copied: 5, 7, 9
        // with a new 3 becomes 3, 5, 7.
        values[last[2]] = values[last[1]];
        values[last[1]] = values[last[0]];
        values[last[0]] = v;
    }
    return v;
}
