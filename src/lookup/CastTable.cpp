/*
 * Appends one padded row to the caller's string, leaving earlier rows untouched.
 */
#include "lookup/CastTable.h"

namespace flickshelf {

namespace {

constexpr qsizetype kCharacterColumn = 30;  // characters before the character's name
constexpr qsizetype kLongNameFiller = 3;
constexpr QChar kFiller = u'.';
constexpr QStringView kLineEnd = u"\r\n";

}  // namespace

void AppendCastLine(QString& table, QStringView actor, QStringView character) {
    // A 12-character actor gets 18 periods, a 29-character one gets 1, and one of 30 or more gets
    // 3.
    const qsizetype filler =
        actor.size() < kCharacterColumn ? kCharacterColumn - actor.size() : kLongNameFiller;
    table.append(actor);
    table.append(QString(filler, kFiller));
    table.append(character);
    table.append(kLineEnd);
}

}  // namespace flickshelf
