/*
 * Fills a rich text box with formatted blocks, either rebuilding it for one tab or appending block
 * by block. The public writers capture the current style and a copy of the text in a closure and
 * hand it to writes_, which decides when it runs; ShowTab and Clear use Replace, the block writers
 * use Run. The private writers then make the pane calls: they set the format first and insert the
 * text through Append, and what one leaves set carries over to the next.
 */
#include "ui/InfoPane.h"

#include "ui/FontRequest.h"
#include "ui/PaneBlocks.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kLineBreak = u"\r\n"_s;
const QString kTwoLineBreaks = u"\r\n\r\n"_s;
const QString kLoadingLine = u"Loading IMDB information..."_s;
const QString kRatingLabel = u"IMDB Rating: "_s;
const QString kSynopsisLabel = u"Synopsis: "_s;
const QString kPlotLabel = u"Plot: "_s;

// Added to the window's base size: with a base of 8 the title is written at 15 and the rating at
// 10.
constexpr int kTitleSizeStep = 7;
constexpr int kRatingSizeStep = 2;
constexpr int kSynopsisIndent = 865;  // twips, about the width of the bold label at size 8
constexpr int kPlotIndent = 450;
constexpr int kCastIndent = 500;
constexpr int kBlack = 0;

}  // namespace

InfoPane::InfoPane(RichTextBox& pane, const MovieLibrary& library, const WindowState& state)
    : pane_(pane), library_(library), state_(state) {
    pane_.SetBeforeUse([this] { writes_.Apply(); });
}

InfoPane::~InfoPane() {
    // The hook set in the constructor captures `this`, and the pane is only referenced here, so it
    // may outlive this object. Without the reset a later use of the pane would call Apply on a
    // destroyed writes_.
    pane_.SetBeforeUse({});
}

void InfoPane::Refresh() {
    // Held writes are painted with the event pass they run in.
    if (!writes_.IsApplying()) {
        pane_.Refresh();
    }
}

void InfoPane::KeepCaretAtEnd() {
    if (pane_.SelStart() != pane_.TextLength()) {
        pane_.SetSelStart(pane_.TextLength());
    }
}

void InfoPane::Append(const QString& text) {
    KeepCaretAtEnd();
    pane_.SelText(text);
}

void InfoPane::SetIndent(int twips) {
    KeepCaretAtEnd();
    pane_.SetSelHangingIndent(twips);
}

void InfoPane::WriteInfoHeader(const Style& style, const MovieCache& cache) {
    pane_.SetSelBold(true);
    pane_.SetSelItalic(true);
    pane_.SetSelFontSize(style.base + kTitleSizeStep);
    pane_.SetSelFontName(style.fontName);
    Refresh();
    Append(cache.title + kLineBreak);
    pane_.SetSelItalic(false);
    pane_.SetSelFontSize(style.base + kRatingSizeStep);
    pane_.SetSelBold(true);
    Append(kRatingLabel);
    pane_.SetSelBold(false);
    Append(cache.rating);
    pane_.SetSelFontSize(style.base);
    pane_.SetSelBold(false);
    // The size went back to the base before this, so the empty line has the base size; WriteRating
    // writes its breaks before it resets the size.
    Append(kTwoLineBreaks);
    pane_.SetSelFontName(style.fontName);
    pane_.SetSelItalic(false);
}

void InfoPane::ShowTab(PaneTab tab, int index) {
    // The texts are taken now: the library may give them back before a held write runs.
    writes_.Replace([this, style = CurrentStyle(), tab, cache = library_.CacheAt(index)] {
        WriteTab(style, tab, cache);
    });
}

// Works from the copies taken in ShowTab. Reading state_ or library_ here instead could mix in
// values that changed while the write was held.
void InfoPane::WriteTab(const Style& style, PaneTab tab, const MovieCache& cache) {
    const bool plot = tab == PaneTab::Plot;
    if (plot) {
        pane_.SetPaneVisible(false);  // no flicker while the longest tab is rebuilt
    }
    pane_.SetText({});
    Refresh();
    WriteInfoHeader(style, cache);
    if (plot) {
        WriteSynopsis(style, cache.synopsis);
        WritePlotPieces(style, cache.plot);
    } else if (tab == PaneTab::Cast) {
        pane_.SetSelFontSize(style.base);
        pane_.SetSelFontName(kCourierNewFamily);
        SetIndent(kCastIndent);
        Append(cache.cast + kLineBreak);
        Refresh();
        pane_.SetSelFontName(style.fontName);
    } else if (tab == PaneTab::Reviews) {
        pane_.SetSelBold(false);
        WriteReviewPieces(style, cache.reviews);
    }
    // Every Append moves the caret to the end, so the jump to the top comes last, and a hidden
    // plot pane is shown again only after it.
    pane_.SetSelStart(0);
    if (plot) {
        pane_.SetPaneVisible(true);
    }
}

void InfoPane::Clear() {
    // Replace drops the waiting writes, whose text would be wiped anyway; those asked for later
    // stay. Held writes A and B, then Clear, then a title, leave the clear and the title to run.
    writes_.Replace([this] {
        pane_.SetText({});
        Refresh();
    });
}

void InfoPane::WriteLoadingLine() {
    writes_.Run([this, style = CurrentStyle()] {
        pane_.SetSelItalic(true);
        pane_.SetSelFontSize(style.base);
        pane_.SetSelFontName(style.fontName);
        // No line break follows, so a block appended without a Clear in between would continue on
        // this line.
        Append(kLoadingLine);
        pane_.SetSelItalic(false);
    });
}

void InfoPane::WriteBlock(PaneBlock block, const QString& text) {
    // `text` comes in as a reference but is captured by value: a held write runs after the caller
    // has returned.
    writes_.Run([this, style = CurrentStyle(), block, text] { WriteBlockNow(style, block, text); });
}

void InfoPane::WriteTitleLine(const QString& title) {
    WriteBlock(PaneBlock::TitleLine, title);
}

void InfoPane::WriteRatingLine(const QString& rating) {
    WriteBlock(PaneBlock::RatingLine, rating);
}

void InfoPane::WriteSynopsisBlock(const QString& synopsis) {
    WriteBlock(PaneBlock::SynopsisBlock, synopsis);
}

void InfoPane::WriteCastBlock(const QString& cast) {
    WriteBlock(PaneBlock::CastBlock, cast);
}

void InfoPane::WritePlotBlock(const QString& plot) {
    WriteBlock(PaneBlock::PlotBlock, plot);
}

void InfoPane::WriteReviewsBlock(const QString& reviews) {
    WriteBlock(PaneBlock::ReviewsBlock, reviews);
}

void InfoPane::WriteNoPlotLine() {
    writes_.Run([this, style = CurrentStyle()] { WriteNoPlot(style); });
}

void InfoPane::WriteBlockNow(const Style& style, PaneBlock block, const QString& text) {
    // There is no default case: a new PaneBlock value writes nothing until it gets a case here.
    switch (block) {
        case PaneBlock::TitleLine:
            WriteTitle(style, text);
            return;
        case PaneBlock::RatingLine:
            WriteRating(style, text);
            return;
        case PaneBlock::SynopsisBlock:
            WriteSynopsis(style, text);
            return;
        case PaneBlock::CastBlock:
            WriteCast(style, text);
            return;
        case PaneBlock::PlotBlock:
            WritePlotPieces(style, text);
            return;
        case PaneBlock::ReviewsBlock:
            WriteReviewPieces(style, text);
            return;
    }
}

void InfoPane::WriteTitle(const Style& style, const QString& title) {
    pane_.SetSelItalic(true);
    pane_.SetSelBold(true);
    pane_.SetSelFontSize(style.base + kTitleSizeStep);
    pane_.SetSelFontName(style.fontName);
    Append(title + kLineBreak);
    pane_.SetSelItalic(false);
}

void InfoPane::WriteRating(const Style& style, const QString& rating) {
    pane_.SetSelItalic(false);
    pane_.SetSelBold(true);
    pane_.SetSelFontSize(style.base + kRatingSizeStep);
    pane_.SetSelFontName(style.fontName);
    Append(kRatingLabel);
    pane_.SetSelBold(false);
    Append(rating + kTwoLineBreaks);  // the empty line stays at the rating's size
    pane_.SetSelFontSize(style.base);
}

// Sets neither bold nor italic, so the cast takes what the block before it left; WriteRating, for
// one, leaves both off.
void InfoPane::WriteCast(const Style& style, const QString& cast) {
    pane_.SetSelFontSize(style.base);
    pane_.SetSelFontName(kCourierNewFamily);
    Append(cast);
    pane_.SetSelFontName(style.fontName);
}

void InfoPane::WriteNoPlot(const Style& style) {
    pane_.SetSelFontSize(style.base);
    pane_.SetSelFontName(style.fontName);
    pane_.SetSelBold(true);
    Append(kPlotLabel);
    pane_.SetSelBold(false);
    Append(kNoPlotText);
}

void InfoPane::WriteSynopsis(const Style& style, const QString& synopsis) {
    pane_.SetSelFontSize(style.base);
    pane_.SetSelFontName(style.fontName);
    // With a hanging indent the first line starts at the margin with the label, and wrapped lines
    // start further in.
    SetIndent(kSynopsisIndent);
    pane_.SetSelBold(true);
    pane_.SetSelColor(kBlack);
    Append(kSynopsisLabel);
    pane_.SetSelBold(false);
    Append(synopsis + kTwoLineBreaks);
}

void InfoPane::WritePlotPieces(const Style& style, const QString& plot) {
    SetIndent(kPlotIndent);
    // Each piece gets its own label and an empty line after it: pieces A and B give "Plot: A", an
    // empty line, "Plot: B" and an empty line. With no pieces, just the indent is set.
    for (const QString& piece : ShownPlotPieces(plot)) {
        pane_.SetSelFontSize(style.base);
        pane_.SetSelFontName(style.fontName);
        pane_.SetSelBold(true);
        Append(kPlotLabel);
        pane_.SetSelBold(false);
        Append(piece + kTwoLineBreaks);
    }
}

void InfoPane::WriteReviewPieces(const Style& style, const QString& reviews) {
    for (const ReviewPiece& piece : ReviewPieces(reviews)) {
        pane_.SetSelFontSize(style.base);
        pane_.SetSelFontName(style.fontName);
        pane_.SetSelBold(piece.bold);
        // Nothing is added between pieces, so their line breaks have to be in the text itself.
        Append(piece.text);
    }
}

}  // namespace flickshelf
