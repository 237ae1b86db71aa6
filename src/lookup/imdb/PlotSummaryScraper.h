#pragma once

#include <optional>

#include <QString>

#include "platform/EventPump.h"

namespace flickshelf {

// The plot of a plot-summary page (after DecodeEntities): the text from the first plot
// paragraph up to the first horizontal rule after it, with the paragraph and italic tags, the
// "Written by" credits and every link taken out, and each run of five line feeds turned into
// CR LF CR LF. Absent when the page has no plot paragraph or no rule after it. Lets pending
// window events run once per link removed.
std::optional<QString> ScrapePlotSummary(const QString& page, const EventPump& pump = {});

}  // namespace flickshelf
