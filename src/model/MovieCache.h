#pragma once

#include <QString>

namespace flickshelf {

// The record values of one movie held in memory, one member for each field of kMovieFields that
// has a pane block. An empty text means "not in memory yet"; the poster path is never cached.
struct MovieCache {
    QString title;
    QString rating;
    QString synopsis;
    QString cast;
    QString plot;
    QString reviews;
};

}  // namespace flickshelf
