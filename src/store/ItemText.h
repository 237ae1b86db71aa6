#pragma once

#include <QString>

namespace flickshelf {

// `text` without the spaces (code 32) at its ends; tabs and other blanks are part of a title and
// stay.
QString TrimSpaces(const QString& text);

// True when `title` is empty or nothing but spaces (code 32): a title that no row shows.
bool IsBlankTitle(QStringView title);

// What a movie's list item shows for its stored title: the title as it stands, blanks at its
// ends included, or the MovieKey when the title is empty or nothing but spaces (code 32), so
// that no row is blank.
QString ItemTextForTitle(const QString& title, const QString& movieKey);

}  // namespace flickshelf
