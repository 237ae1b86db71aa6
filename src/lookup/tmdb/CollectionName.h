#pragma once

#include <QString>

#include <optional>

namespace flickshelf {

// A movie's title and year as the name of its file or folder gives them.
struct TitleAndYear {
    QString title;
    std::optional<int> year;

    friend bool operator==(const TitleAndYear&, const TitleAndYear&) = default;
};

// Reads a file or folder name the way collections write them: "Heat (1995).mkv",
// "Heat.1995.1080p.BluRay.x264-GROUP.mkv", "Alien [1979]". The extension goes, dots and
// underscores read as blanks, and the year is the last plausible one (1880 to 2099) that is not
// the whole title; everything after it (quality, source, codec, group, edition, language) is
// dropped. Without a year, the name ends before the first such release tag or part marker
// ("-cd1", "part 2"). Letter case and accents stay as written.
TitleAndYear TitleAndYearOfName(const QString& name);

}  // namespace flickshelf
