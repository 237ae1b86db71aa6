#pragma once

#include <QString>

namespace flickshelf {

// The program's name as users see it: the main window's caption while no batch grab runs, and
// the title of every dialog. A window caption other than this one tells the lookup driver that a
// batch grab runs, so a movie the search cannot find is skipped without asking.
inline const QString kProgramCaption = QStringLiteral("Flickshelf");

}  // namespace flickshelf
