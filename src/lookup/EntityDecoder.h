#pragma once

#include <QString>

namespace flickshelf {

// Replaces the fixed list of character references that the movie database's pages use by the
// characters they stand for, as if each reference of the list were replaced in turn over the
// whole text: a reference that an earlier one produces (such as "&#x26;quot;") is decoded only
// when its own turn comes later. Every other reference stays as it is.
QString DecodeEntities(const QString& text);

}  // namespace flickshelf
