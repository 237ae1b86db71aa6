#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace flickshelf {

// Where a found poster is: a file on this machine (copied into the poster folder), a web
// address (downloaded into it), or the image itself, fetched already by its source (written
// into it).
struct FoundPoster {
    enum class Kind { LocalFile, WebAddress, FetchedBytes };
    Kind kind = Kind::WebAddress;
    QString location{};  // for LocalFile and WebAddress
    QByteArray bytes{};  // for FetchedBytes

    bool operator==(const FoundPoster&) const = default;
};

// A movie's record as a source found it, every value in the form the lookup stores. A field is
// absent when the source does not give it, and present with a text (possibly empty) otherwise.
// One member for each field of kMovieFields.
struct FoundRecord {
    std::optional<QString> title{};     // with " (<year>)" where the source gives a year
    std::optional<QString> rating{};    // at most three characters: "7.8", "10."
    std::optional<QString> synopsis{};  // one paragraph
    std::optional<QString> cast{};      // a cast table (see lookup/CastTable.h), possibly empty
    std::optional<FoundPoster> poster{};
    std::optional<QString> plot{};     // plot summaries joined by CR LF CR LF
    std::optional<QString> reviews{};  // in the stored form of the user reviews

    bool operator==(const FoundRecord&) const = default;
};

}  // namespace flickshelf
