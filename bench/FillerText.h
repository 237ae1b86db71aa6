#pragma once

#include <QString>

namespace flickshelf::bench {

// Text of `size` characters that differs from movie to movie, for records of realistic length.
QString FillerText(int size, int movie, const QString& word);

}  // namespace flickshelf::bench
