#pragma once

#include "model/MovieFields.h"

#include <QString>

namespace flickshelf {

// What the lookup writes into the information pane, in the form of the first display of a
// movie: each write appends at the end of the text.
class PaneWriter {
public:
    virtual ~PaneWriter() = default;

    virtual void Clear() = 0;  // empty text, repainted
    virtual void WriteLoadingLine() = 0;
    // The block that shows a field (see kMovieFields), with the field's text as stored.
    virtual void WriteBlock(PaneBlock block, const QString& text) = 0;
    // The plot label and kNoPlotText, on whichever tab is current.
    virtual void WriteNoPlotLine() = 0;
};

}  // namespace flickshelf
