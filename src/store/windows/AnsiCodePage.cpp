/*
 * Converts text to and from the ANSI code page in two passes: the first call only measures, the
 * second fills a string of exactly that size. Empty, oversized and unconvertible input all give an
 * empty string, so a caller cannot tell them apart.
 */
#include "store/windows/AnsiCodePage.h"

#include "store/windows/WindowsApi.h"

#include <climits>

namespace flickshelf {

namespace {

// UTF-8 and GB18030 map every character, need no guard against look-alikes and reject the flag.
DWORD NoBestFitFlags() {
    const UINT codePage = GetACP();
    return codePage == CP_UTF8 || codePage == 54936 ? 0 : WC_NO_BEST_FIT_CHARS;
}

}  // namespace

std::string WideToAnsi(std::wstring_view text) {
    // The API takes the length as an int and fails on zero.
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const DWORD flags = NoBestFitFlags();
    // The explicit length keeps a terminating NUL out of the count. The filling call needs the
    // same flags, or its size could differ.
    const int size =
        WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring AnsiToWide(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), size);
    return text;
}

}  // namespace flickshelf
