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
// holds no other movie file, "movie.nfo", "poster.jpg/.png" and "folder.jpg/.png". An
// information file larger than kMaxInformationFileSize is left unread.
class LocalInformationFiles final : public LocalInformationSource {
public:
    // Asks for the suffixes of the movie files, which tell whether a folder holds one movie or
    // several, at each Find; without it the default ones.
    using SuffixReader = std::function<QStringList()>;
    explicit LocalInformationFiles(SuffixReader movieSuffixes = DefaultMovieFileSuffixes)
        : movieSuffixes_(std::move(movieSuffixes)) {}

    LocalInformation Find(const QString& moviePath) const override;

private:
    SuffixReader movieSuffixes_;
};

}  // namespace flickshelf
