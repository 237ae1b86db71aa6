#pragma once

#include <QtGlobal>

namespace flickshelf {

// Asks the processor to fetch the memory at `address` while other work goes on; nothing where
// the compiler has no such request.
inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

}  // namespace flickshelf
