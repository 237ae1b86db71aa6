#pragma once

#include "platform/EventPump.h"

#include <QString>

namespace flickshelf {

// Removes every line of 2 or 3 characters that stands between two CR LF line breaks, together
// with both breaks, which takes the size lines out of a chunked body. Scans once from the start:
// after a removal the scan goes on one character after the place where the removed text began,
// so a line break that starts there, or one that the joining forms, is not examined. Linear in
// the length of the text; runs the pump once per kLineBreaksPerPump line breaks examined.
QString RemoveShortLines(const QString& text, const EventPump& pump = {});

inline constexpr int kLineBreaksPerPump = 4096;

}  // namespace flickshelf
