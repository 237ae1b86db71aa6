#include "store/MovieFileTypes.h"

#include <utility>

namespace flickshelf {
namespace {

// Characters that would make an extension a path or a pattern rather than a name's end.
constexpr QStringView kForbiddenCharacters = u"/\\|*?";

bool IsBlank(QChar character) {
    return character.isSpace();
}

QStringList SplitAtBlanks(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar character : text) {
        if (IsBlank(character)) {
            if (!word.isEmpty()) {
                words.append(std::exchange(word, QString()));
            }
        } else {
            word.append(character);
        }
    }
    if (!word.isEmpty()) {
        words.append(word);
    }
    return words;
}

}  // namespace

std::optional<QStringList> ParseMovieFileTypes(const QString& text) {
    const QStringList extensions = SplitAtBlanks(text);
    if (extensions.isEmpty()) {
        return std::nullopt;
    }
    QStringList suffixes;
    for (const QString& typed : extensions) {
        const QString extension = typed.startsWith(u'.') ? typed.mid(1) : typed;
        if (extension.isEmpty()) {
            return std::nullopt;
        }
        for (const QChar character : extension) {
            if (kForbiddenCharacters.contains(character)) {
                return std::nullopt;
            }
        }
        suffixes.append(u'.' + extension);
    }
    return suffixes;
}

QStringList MovieFileSuffixesOf(const QString& storedTypes) {
    return ParseMovieFileTypes(storedTypes).value_or(DefaultMovieFileSuffixes());
}

QString EffectiveMovieFileTypes(const QString& storedTypes) {
    return ParseMovieFileTypes(storedTypes) ? storedTypes : kDefaultMovieFileTypes;
}

QStringList MovieFileSuffixesIn(const SettingsStore& store) {
    return MovieFileSuffixesOf(store.ReadSetting(kMovieFileTypesSetting));
}

bool IsMovieFileName(const QString& fileName, const QStringList& suffixes) {
    for (const QString& suffix : suffixes) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace flickshelf
