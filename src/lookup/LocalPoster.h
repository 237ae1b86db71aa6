#pragma once

#include "platform/EventPump.h"

#include <QString>

#include <optional>

namespace flickshelf {

// Poster files beside a movie larger than this are not copied: a poster is shown scaled to the
// list, and real ones hold a few megabytes at most.
inline constexpr qint64 kMaxLocalPosterSize = 16 * 1024 * 1024;

// Copies the poster file at `source` into `posterFolder` (which ends in a separator) under the
// next free poster file name, as a downloaded poster is written. The copy's full path, or nothing
// when the file cannot be read, is larger than kMaxLocalPosterSize, or cannot be written.
std::optional<QString> CopyLocalPoster(const QString& source, const QString& posterFolder,
                                       const EventPump& pump = {});

}  // namespace flickshelf
