#pragma once

#include <QString>
#include <QStringView>

namespace flickshelf {

// The cast as it is stored and shown in a fixed-pitch font: one line per cast row, each ending
// in CR LF. A line is the actor's name, a filler of periods and the character's name; the
// character's name starts in column 31 when the actor's name is shorter than 30 characters and
// after "..." otherwise, so at least one period always separates the two. Names are copied as
// they stand.
void AppendCastLine(QString& table, QStringView actor, QStringView character);

}  // namespace flickshelf
