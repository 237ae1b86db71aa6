#pragma once

#include "model/FoundRecord.h"
#include "platform/EventPump.h"

#include <QString>
#include <QStringList>

#include <array>

namespace flickshelf {

// One page that the lookup reads of a movie's title page on the movie database: its address is
// the title page's with `suffix` appended, and its extractor gives the fields named in `fields`
// (value names of kMovieFields) of the whole response after DecodeEntities. The page that
// starts the display clears the pane first, and nothing of it is taken for a movie that left
// the list while it was fetched or read.
struct MovieDatabasePage {
    QString suffix;
    bool startsDisplay;
    QStringList fields;
    FoundRecord (*extract)(const QString& page, const EventPump& pump);
};

// The title page (title, rating, synopsis, cast, poster), then its plot summaries and its user
// comments, in the order in which they are fetched, stored and shown.
const std::array<MovieDatabasePage, 3>& MovieDatabasePages();

}  // namespace flickshelf
