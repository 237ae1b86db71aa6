#pragma once

#include <optional>

#include <QString>

#include "platform/EventPump.h"

namespace flickshelf {

// The fields of a movie's title page. A field is absent when its marker is missing from the
// page, and present with a text (possibly empty) otherwise.
struct TitlePageFields {
    std::optional<QString> title;
    std::optional<QString> rating;  // the three characters after the rating marker
    std::optional<QString> synopsis;
    std::optional<QString> cast;  // a cast table (see CastTable.h), possibly empty
    std::optional<QString> posterLink;
};

// Picks the fields out of a title page (the whole response, after DecodeEntities). Lets pending
// window events run once per cast row.
TitlePageFields ScrapeTitlePage(const QString& page, const EventPump& pump = {});

}  // namespace flickshelf
