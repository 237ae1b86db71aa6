#pragma once

#include <cstdlib>

#include <QtGlobal>

namespace flickshelf::fuzz {

// Pages up to this size are also run through the slow reference forms, which are quadratic.
constexpr qsizetype kReferenceLimit = 4000;

// The extractors never produce more than a small multiple of their input.
constexpr qsizetype OutputLimit(qsizetype inputSize) {
    return 4 * inputSize + 64;
}

// Ends the run as a finding when a property does not hold.
inline void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace flickshelf::fuzz
