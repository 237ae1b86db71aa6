#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace flickshelf {

// What tells one file from another at the same path: a file renamed away and another made in its
// place has another identity. Nothing where the path names no file, or on a system without one.
using FileIdentity = std::pair<quint64, quint64>;
std::optional<FileIdentity> FileIdentityOf(const QString& path);

}  // namespace flickshelf
