// Record positions by id, sorted by id and then by position: the records of
// one id come in table order, as a scan of the table meets them, without
// the scan.
#pragma once
#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/game_state.h"

class IdPositions {
public:
    IdPositions() = default;
    template <typename IdOf>
    IdPositions(int count, IdOf id_of)
    {
        fill(count, id_of);
    }
    template <typename IdOf>
    void fill(int count, IdOf id_of)
    {
        fill_if(count, id_of, [](int) { return true; });
    }
    // Only the records that keep(position) accepts.
    template <typename IdOf, typename Keep>
    void fill_if(int count, IdOf id_of, Keep keep)
    {
        pairs_.clear();
        pairs_.reserve(count > 0 ? (size_t)count : 0);
        for (int i = 0; i < count; i++)
            if (keep(i))
                pairs_.push_back({id_of(i), i});
        std::sort(pairs_.begin(), pairs_.end());
    }
    // Calls f(position) for each record of the id in table order; a
    // callback that returns false stops the walk.
    template <typename F>
    void each(int id, F f) const
    {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(id, INT_MIN));
        for (; it != pairs_.end() && it->first == id; ++it) {
            if constexpr (std::is_void_v<decltype(f(0))>)
                f(it->second);
            else if (!f(it->second))
                break;
        }
    }
    // The first and the last record of the id in table order, or none.
    int first(int id) const
    {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(id, INT_MIN));
        return it != pairs_.end() && it->first == id ? it->second : NO_NOTHING;
    }
    int last(int id) const
    {
        int pos = NO_NOTHING;
        each(id, [&](int p) { pos = p; });
        return pos;
    }

private:
    std::vector<std::pair<int, int>> pairs_;
};
