#pragma once

#include <QByteArray>
#include <QString>

namespace flickshelf::bench {

// The least that `movies` gathered movies cost on this disk to be durable, done plainly: each
// poster written under a temporary name, flushed, given its number with a rename that refuses to
// replace and its folder flushed, and each record's seven values in one SQLite transaction (WAL,
// synchronous=FULL): as many disk flushes as the batch makes for them. Into `folder`, which must
// be empty.
void WriteDurably(const QString& folder, const QByteArray& poster, int movies);

}  // namespace flickshelf::bench
