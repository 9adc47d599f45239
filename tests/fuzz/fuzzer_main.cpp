// SPDX-License-Identifier: GPL-3.0-or-later
// A libFuzzer target around one loader entry, chosen when the target is built.
#include "fuzz/fuzz_entries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    (void)fuzz::TESSAL_FUZZ_ENTRY(data, size);
    return 0;
}
