#pragma once

#include "lookup/local/LocalInformation.h"
#include "model/MovieFileName.h"
#include "store/GlobalSettings.h"

#include <QString>
#include <QStringList>

namespace flickshelf {

// Finds the information file and the poster that other tools leave beside a movie file:
// "<name>.nfo" and "<name>-poster.jpg" or ".png" beside "<name>.<type>"; and when the folder
// holds no other movie file, "movie.nfo", "poster.jpg/.png" and "folder.jpg/.png". An
// information file larger than kMaxInformationFileSize is left unread.
class LocalInformationFiles final : public LocalInformationSource {
public:
    // The suffixes of the movie files, which tell whether a folder holds one movie or several.
    void SetMovieFileSuffixes(QStringList suffixes) { movieSuffixes_ = std::move(suffixes); }

    LocalInformation Find(const QString& moviePath) const override;

private:
    QStringList movieSuffixes_ = DefaultMovieFileSuffixes();
};

}  // namespace flickshelf
