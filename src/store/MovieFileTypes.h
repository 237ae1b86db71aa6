#pragma once

#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace flickshelf {

// The file name suffixes (".avi", ".mkv") of a list of extensions separated by blanks; each
// extension may start with one ".". Nothing for a blank list, or when an extension is empty or
// holds a character that cannot stand in a file name pattern ("/", "\", "|", "*", "?").
std::optional<QStringList> ParseMovieFileTypes(const QString& text);

// The suffixes of the stored setting: the default ones when it is empty or not a valid list.
QStringList MovieFileSuffixesOf(const QString& storedTypes);

// The stored setting as the menu shows it: the default list when it is empty or not valid.
QString EffectiveMovieFileTypes(const QString& storedTypes);

// The suffixes of the movie file types as the store holds them now.
QStringList MovieFileSuffixesIn(const SettingsStore& store);

// True when `fileName` ends in one of `suffixes`, letter case ignored.
bool IsMovieFileName(const QString& fileName, const QStringList& suffixes);

}  // namespace flickshelf
