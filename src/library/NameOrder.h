#pragma once

#include <QString>
#include <QStringView>

namespace flickshelf {

// The sign of QStringView::compare ignoring letter case (negative, zero or positive), with a
// quick path for the ASCII characters that most file names consist of.
int CompareIgnoringCase(QStringView a, QStringView b);

// The order of a folder's entries: by name ignoring letter case, names that differ only in case
// by their exact text.
bool InNameOrder(const QString& a, const QString& b);

}  // namespace flickshelf
