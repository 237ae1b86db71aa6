#pragma once

#include <QChar>

namespace flickshelf {

// The separator between a folder and the names inside it, as the program writes paths.
#ifdef Q_OS_WIN
inline constexpr QChar kPathSeparator = u'\\';
#else
inline constexpr QChar kPathSeparator = u'/';
#endif

}  // namespace flickshelf
