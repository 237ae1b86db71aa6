#pragma once

#include "lookup/PaneWriter.h"
#include "model/MovieLibrary.h"
#include "ui/HeldWrites.h"
#include "ui/RichTextBox.h"
#include "ui/WindowState.h"

#include <QString>

namespace flickshelf {

// The information pane's blocks: the title line, rating line, synopsis, plot, cast and reviews
// blocks, written into rich1 with their formatting, both as the tab switch rebuilds the pane from
// the library's cache and as the lookup appends them on a movie's first display. Every size is
// relative to the window's TextFontSize, every font but the cast's is its TextFontName; both are
// read at each write. Writes append at the end of the text, also when the user has moved the
// caret while a lookup was running.
//
// While writes are held (a batch), they wait for the next event pass and a clear or a tab
// rebuild drops the ones still waiting: the pane lays out only what the window paints. Anything
// that uses the pane first runs what waits, so it reads what the writes made.
class InfoPane final : public PaneWriter {
public:
    InfoPane(RichTextBox& pane, const MovieLibrary& library, const WindowState& state);
    ~InfoPane() override;
    InfoPane(const InfoPane&) = delete;
    InfoPane& operator=(const InfoPane&) = delete;

    // Holding ends with what waits written.
    void HoldWrites(bool held) { writes_.SetHolding(held); }

    // Rebuilds the pane for a tab and the movie at a 0-based index from the library's cache,
    // then brings the top of the text into view.
    void ShowTab(PaneTab tab, int index);

    // The first display of a movie, block by block; the caret stays at the end.
    void Clear() override;
    void WriteLoadingLine() override;
    void WriteBlock(PaneBlock block, const QString& text) override;
    void WriteTitleLine(const QString& title);
    void WriteRatingLine(const QString& rating);
    void WriteSynopsisBlock(const QString& synopsis);
    void WriteCastBlock(const QString& cast);  // as stored: no indent, no line break added
    void WritePlotBlock(const QString& plot);
    void WriteNoPlotLine() override;
    void WriteReviewsBlock(const QString& reviews);

private:
    // TextFontSize and TextFontName as they were when a write was asked for.
    struct Style {
        int base;
        QString fontName;
    };

    Style CurrentStyle() const { return {state_.textFontSize, state_.textFontName}; }
    void Refresh();
    void KeepCaretAtEnd();
    void Append(const QString& text);
    void SetIndent(int twips);  // of the paragraph at the end
    void WriteInfoHeader(const Style& style, const MovieCache& cache);
    void WriteTab(const Style& style, PaneTab tab, const MovieCache& cache);
    void WriteBlockNow(const Style& style, PaneBlock block, const QString& text);
    void WriteTitle(const Style& style, const QString& title);
    void WriteRating(const Style& style, const QString& rating);
    void WriteCast(const Style& style, const QString& cast);
    void WriteNoPlot(const Style& style);
    void WriteSynopsis(const Style& style, const QString& synopsis);
    void WritePlotPieces(const Style& style, const QString& plot);
    void WriteReviewPieces(const Style& style, const QString& reviews);

    RichTextBox& pane_;
    const MovieLibrary& library_;
    const WindowState& state_;
    HeldWrites writes_;
};

}  // namespace flickshelf
