#pragma once

#include "model/MovieCache.h"
#include "store/SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace flickshelf::bench {

// The shape of a generated collection. Real ones hold about a hundred files a folder under
// names of every kind, and most movies have a full record.
struct CollectionShape {
    int folders = 1000;
    int moviesPerFolder = 100;
    // An information file ("<name>.nfo", a whole record) and a poster ("<name>-poster.jpg")
    // beside every movie.
    bool informationFiles = false;
};

// The texts of a movie's full record, of the lengths real ones have: synopsis about 300
// characters, cast about 1,000, plot about 2,000 (three paragraphs with a blank line between
// them, as a lookup stores them), reviews about 5,000.
using RecordTexts = flickshelf::MovieCache;

// A varied movie name for the movie numbered `movie`: words, a year, now and then a part or an
// edition, never the same twice.
QString MovieName(int movie);
RecordTexts RecordOf(int movie);

// Stores `record` under `movieKey`, every field of the record, with `posterPath` as its picture.
void WriteRecord(flickshelf::SettingsStore& store, const QString& movieKey,
                 const RecordTexts& record, const QString& posterPath);

// Writes the collection below `root` (folders "<root>/<letter>/<name>"); the movie files'
// paths in the order written.
QStringList WriteCollection(const QString& root, const CollectionShape& shape);

// A small JPEG image, the same bytes every time.
QByteArray PosterBytes();

}  // namespace flickshelf::bench
