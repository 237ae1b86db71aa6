#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// A joined list: entries with "|" between them and none at either end; the empty list is the
// empty text. Entries are not escaped.
QString JoinList(const QStringList& entries);

// The entries of a joined list in order; the empty text gives no entry, "a||b" gives three.
QStringList SplitList(const QString& joined);

}  // namespace flickshelf
