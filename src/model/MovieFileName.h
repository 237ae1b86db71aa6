#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// True when `fileName` ends in one of `suffixes`, letter case ignored.
bool IsMovieFileName(const QString& fileName, const QStringList& suffixes);

}  // namespace flickshelf
