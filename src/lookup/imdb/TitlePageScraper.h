#pragma once

#include "model/FoundRecord.h"
#include "platform/EventPump.h"

#include <QString>

namespace flickshelf {

// Picks the title, the rating (the three characters after its marker), the synopsis, the cast
// (a cast table, see CastTable.h, possibly empty) and the poster's web address out of a title
// page (the whole response, after DecodeEntities). A field is absent when its marker is missing
// from the page, and present with a text (possibly empty) otherwise. Lets pending window events
// run once per cast row.
FoundRecord ScrapeTitlePage(const QString& page, const EventPump& pump = {});

}  // namespace flickshelf
