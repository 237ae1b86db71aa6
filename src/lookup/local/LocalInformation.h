#pragma once

#include "lookup/local/InformationFile.h"

#include <QString>

#include <optional>

namespace flickshelf {

// What the files beside a movie tell of it: the information file's content, and for a whole
// record the poster file that lies beside the movie.
struct LocalInformation {
    InformationFile file;
    std::optional<QString> posterFile;
};

// Where the lookup driver finds a movie's information on disk before it asks the web.
class LocalInformationSource {
public:
    virtual ~LocalInformationSource() = default;
    virtual LocalInformation Find(const QString& moviePath) const = 0;
};

}  // namespace flickshelf
