// A stable sort for the engine's short, nearly ordered lists (the draw order by layer, the
// focus order by row): an insertion sort, a few dozen bytes of code for each order where
// std::stable_sort's merge machinery cost kilobytes in the browser build.
#pragma once

#include <utility>

namespace pt {

template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
        auto v = std::move(*i);
        It j = i;
        for (; j != first && less(v, *(j - 1)); --j) *j = std::move(*(j - 1));
        *j = std::move(v);
    }
}

}  // namespace pt
