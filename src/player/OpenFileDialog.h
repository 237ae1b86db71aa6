#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

namespace flickshelf {

// The file dialog's filter pairs (display text, pattern, display text, pattern, ...) from a
// filter text with "|" between its entries. The list ends at its first empty entry, and a display
// text without a pattern is dropped.
QStringList FilterPairsFromText(const QString& filterText);

// Asks for an existing file with the platform's file-open dialog, the first filter preselected.
// The chosen path, or the empty text when the user cancels.
QString ShowOpenFileDialog(Dialogs& dialogs, const QString& filterText, const QString& title,
                           const QString& initialFolder);

}  // namespace flickshelf
