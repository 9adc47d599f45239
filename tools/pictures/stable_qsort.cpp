// SPDX-License-Identifier: GPL-3.0-or-later
// The sort the colour reduction is built with in the page. The desktop's C library sorts with
// a stable merge sort, the page's with one that may reorder equal items; libimagequant sorts
// colours of equal counts, so in the page it sorts with this one, which keeps them in order as
// the desktop's does: the same photograph gives the same puzzle picture in both.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Compare = int (*)(const void*, const void*);

// Sorts count items of size bytes at items, with room for as many at spare.
void MergeSort(char* items, char* spare, std::size_t count, std::size_t size, Compare compare) {
    if (count < 2) {
        return;
    }
    const std::size_t half = count / 2;
    MergeSort(items, spare, half, size, compare);
    MergeSort(items + half * size, spare, count - half, size, compare);
    const char* left = items;
    const char* right = items + half * size;
    const char* const leftEnd = right;
    const char* const rightEnd = items + count * size;
    char* out = spare;
    while (left < leftEnd && right < rightEnd) {
        // An item of the left half goes first when the two are equal.
        const char*& taken = compare(left, right) <= 0 ? left : right;
        std::memcpy(out, taken, size);
        taken += size;
        out += size;
    }
    std::memcpy(out, left, static_cast<std::size_t>(leftEnd - left));
    out += leftEnd - left;
    std::memcpy(out, right, static_cast<std::size_t>(rightEnd - right));
    std::memcpy(items, spare, count * size);
}

}  // namespace

extern "C" void tessal_stable_qsort(void* items, std::size_t count, std::size_t size,
                                    Compare compare) {
    std::vector<char> spare(count * size);
    MergeSort(static_cast<char*>(items), spare.data(), count, size, compare);
}
