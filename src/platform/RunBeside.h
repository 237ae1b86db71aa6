#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace flickshelf {

// Starts `work` on a thread of its own when `beside` is true; otherwise, or where no thread can
// be had, the work runs when its result is first asked for. Either way the future gives it.
template <typename Work>
std::future<std::invoke_result_t<Work>> RunBesideWhen(bool beside, Work work) {
    if (beside) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: run when asked for, below.
        }
    }
    return std::async(std::launch::deferred, std::move(work));
}

}  // namespace flickshelf
