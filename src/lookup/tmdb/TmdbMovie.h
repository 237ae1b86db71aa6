#pragma once

#include <QString>

#include <optional>

namespace flickshelf {

// A movie as TMDB describes it, every text in the form the lookup stores: the title with its
// year, a rating of three characters, a synopsis, the plot (absent when TMDB has none, which
// the lookup stores and shows as "no plot"), a cast table, the reviews in the stored reviews
// form, and the poster's web address.
struct TmdbMovie {
    qint64 id = 0;
    QString title;
    std::optional<QString> rating;
    std::optional<QString> synopsis;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> reviews;
    std::optional<QString> posterAddress;

    friend bool operator==(const TmdbMovie&, const TmdbMovie&) = default;
};

}  // namespace flickshelf
