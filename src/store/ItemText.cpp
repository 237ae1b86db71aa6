#include "store/ItemText.h"

#include <algorithm>

namespace flickshelf {

QString ItemTextForTitle(const QString& title, const QString& movieKey) {
    const bool onlySpaces =
        std::all_of(title.begin(), title.end(), [](QChar character) { return character == u' '; });
    return onlySpaces ? movieKey : title;
}

}  // namespace flickshelf
