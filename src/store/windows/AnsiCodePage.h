#pragma once

#include <string>
#include <string_view>

namespace flickshelf {

// Conversions between UTF-16 texts and the system's ANSI code page, the encoding in which the
// registry's "A" functions take and give key paths, value names and data. Lengths are explicit,
// so an embedded NUL passes through both ways.

// A character that the code page lacks becomes "?": never a look-alike, so a fullwidth reverse
// solidus in a file name cannot turn into the key separator "\".
std::string WideToAnsi(std::wstring_view text);

std::wstring AnsiToWide(std::string_view bytes);

}  // namespace flickshelf
