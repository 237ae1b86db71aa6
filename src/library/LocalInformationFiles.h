#pragma once

#include "library/MovieFileTypes.h"
#include "lookup/LocalInformation.h"

#include <QString>
#include <QStringList>

namespace flickshelf {

// Finds the information file and the poster that other tools leave beside a movie file:
// "<name>.nfo" and "<name>-poster.jpg" or ".png" beside "<name>.<type>"; and when the folder
// holds no other movie (trailers, samples and the movie's other parts do not count), "movie.nfo",
// "poster.jpg/.png" and "folder.jpg/.png". A disc folder's files lie inside it, where
// "VIDEO_TS/VIDEO_TS.nfo" and "BDMV/index.nfo" serve as well. A poster is taken only when it is
// an image file. An information file larger than kMaxInformationFileSize is left unread.
class LocalInformationFiles final : public LocalInformationSource {
public:
    // The suffixes of the movie files, which tell whether a folder holds one movie or several.
    void SetMovieFileSuffixes(QStringList suffixes) { movieSuffixes_ = std::move(suffixes); }

    // With collections recognised, a movie's parts share the files named without the part
    // marker ("Jaws.nfo" for "Jaws-cd1.avi").
    void SetRecogniseCollections(bool on) { recogniseCollections_ = on; }

    LocalInformation Find(const QString& moviePath) const override;

private:
    QStringList movieSuffixes_ = DefaultMovieFileSuffixes();
    bool recogniseCollections_ = false;
};

}  // namespace flickshelf
