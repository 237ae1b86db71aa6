#pragma once

#include "lookup/LocalInformation.h"
#include "store/MovieFileTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace flickshelf {

// Finds the information file and the poster that other tools leave beside a movie file:
// "<name>.nfo" and "<name>-poster.jpg" or ".png" beside "<name>.<type>"; and when the folder
// holds no other movie (trailers, samples and the movie's other parts do not count), "movie.nfo",
// "poster.jpg/.png" and "folder.jpg/.png". A disc folder's files lie inside it, where
// "VIDEO_TS/VIDEO_TS.nfo" and "BDMV/index.nfo" serve as well. A poster is taken only when it is
// an image file. An information file larger than kMaxInformationFileSize is left unread.
class LocalInformationFiles final : public LocalInformationSource {
public:
    // Asks for the suffixes of the movie files, which tell whether a folder holds one movie or
    // several, at each Find; without it the default ones.
    using SuffixReader = std::function<QStringList()>;
    // Asks whether collections are recognised, at each Find: then a movie's parts share the
    // files named without the part marker ("Jaws.nfo" for "Jaws-cd1.avi"). Without it, never.
    explicit LocalInformationFiles(SuffixReader movieSuffixes = DefaultMovieFileSuffixes,
                                   std::function<bool()> recogniseParts = {})
        : movieSuffixes_(std::move(movieSuffixes)), recogniseParts_(std::move(recogniseParts)) {}

    LocalInformation Find(const QString& moviePath) const override;

private:
    SuffixReader movieSuffixes_;
    std::function<bool()> recogniseParts_;
};

}  // namespace flickshelf
