#pragma once

#include "platform/EventPump.h"

#include <QString>

#include <optional>

namespace flickshelf {

// Copies the poster file at `source` into `posterFolder` (which ends in a separator) under the
// next free poster file name, as a downloaded poster is written. The copy's full path, or nothing
// when the file cannot be read, is larger than a downloaded poster may be (kPosterSizeLimit), or
// cannot be written.
std::optional<QString> CopyLocalPoster(const QString& source, const QString& posterFolder,
                                       const EventPump& pump = {});

}  // namespace flickshelf
