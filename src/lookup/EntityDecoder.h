#pragma once

#include "platform/EventPump.h"

#include <QString>

namespace flickshelf {

// Replaces the fixed list of character references that the movie database's pages use by the
// characters they stand for, as if each reference of the list were replaced in turn over the
// whole text: a reference that an earlier one produces (such as "&#x26;quot;") is decoded only
// when its own turn comes later. Every other reference stays as it is. Runs the pump after every
// kDecodeStretch characters it passes.
QString DecodeEntities(const QString& text, const EventPump& pump = {});

// The character of an HTML named character reference without its "&" and ";" ("eacute", "nbsp"),
// or a null QChar for a name the table does not hold. Names are matched with their letter case.
QChar NamedCharacter(QStringView name);

// How many characters the decoding passes between two calls of its pump.
inline constexpr qsizetype kDecodeStretch = qsizetype{64} * 1024;

}  // namespace flickshelf
