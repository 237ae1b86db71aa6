#include "store/MovieFileTypes.h"

#include <utility>

namespace flickshelf {
namespace {

// Characters that would make an extension a path or a pattern rather than a name's end.
constexpr QStringView kForbiddenCharacters = u"/\\|*?";
constexpr unsigned char kFirstNonAscii = 0x80;

// Folding an ASCII character ignoring case changes only the capitals.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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

MovieFileNameTest::MovieFileNameTest(QStringList suffixes) : suffixes_(std::move(suffixes)) {
    for (const QString& suffix : suffixes_) {
        QByteArray ascii;
        for (const QChar character : suffix) {
            if (character.unicode() >= kFirstNonAscii) {
                asciiSuffixes_.clear();
                return;
            }
            ascii.append(LowerAscii(static_cast<char>(character.unicode())));
        }
        asciiSuffixes_.push_back(std::move(ascii));
    }
}

bool MovieFileNameTest::Matches(QByteArrayView utf8Name) const {
    if (asciiSuffixes_.size() != static_cast<size_t>(suffixes_.size())) {
        return IsMovieFileName(QString::fromUtf8(utf8Name), suffixes_);
    }
    for (const QByteArray& suffix : asciiSuffixes_) {
        // A name decodes to no more UTF-16 units than it has bytes: a shorter one cannot end in
        // the suffix.
        if (utf8Name.size() < suffix.size()) {
            continue;
        }
        // ASCII bytes decode to themselves, one unit each, whatever comes before them; other
        // characters may fold to ASCII ones (the Kelvin sign to "k"), so their text decides.
        const QByteArrayView end = utf8Name.last(suffix.size());
        bool same = true;
        for (qsizetype i = 0; i < end.size(); ++i) {
            const char c = end[i];
            if (static_cast<unsigned char>(c) >= kFirstNonAscii) {
                return IsMovieFileName(QString::fromUtf8(utf8Name), suffixes_);
            }
            same = same && LowerAscii(c) == suffix[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

}  // namespace flickshelf
