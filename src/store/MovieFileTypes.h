#pragma once

#include "store/GlobalSettings.h"
#include "store/SettingsStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

// IsMovieFileName for names as a folder listing gives them (UTF-8 bytes, perhaps not valid),
// mostly without decoding them: where a name ends in ASCII and every suffix is ASCII, its bytes
// decide; otherwise its decoded text does.
class MovieFileNameTest {
public:
    explicit MovieFileNameTest(QStringList suffixes);

    // IsMovieFileName(QString::fromUtf8(utf8Name), suffixes).
    bool Matches(QByteArrayView utf8Name) const;

private:
    QStringList suffixes_;
    // The suffixes with their capitals lowered, when every one of them is ASCII; else none.
    std::vector<QByteArray> asciiSuffixes_;
};

}  // namespace flickshelf
