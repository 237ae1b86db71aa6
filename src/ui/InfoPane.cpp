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

constexpr int kTitleSizeStep = 7;
constexpr int kRatingSizeStep = 2;
constexpr int kSynopsisIndent = 865;  // twips, about the width of the bold label at size 8
constexpr int kPlotIndent = 450;
constexpr int kCastIndent = 500;
constexpr int kBlack = 0;

}  // namespace

InfoPane::InfoPane(RichTextBox& pane, const MovieLibrary& library, const WindowState& state)
    : pane_(pane), library_(library), state_(state) {}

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

void InfoPane::ShowInfoHeader(int index) {
    const MovieCache& cache = library_.CacheAt(index);
    pane_.SetSelBold(true);
    pane_.SetSelItalic(true);
    pane_.SetSelFontSize(Base() + kTitleSizeStep);
    pane_.SetSelFontName(state_.textFontName);
    pane_.Refresh();
    Append(cache.title + kLineBreak);
    pane_.SetSelItalic(false);
    pane_.SetSelFontSize(Base() + kRatingSizeStep);
    pane_.SetSelBold(true);
    Append(kRatingLabel);
    pane_.SetSelBold(false);
    Append(cache.rating);
    pane_.SetSelFontSize(Base());
    pane_.SetSelBold(false);
    Append(kTwoLineBreaks);
    pane_.SetSelFontName(state_.textFontName);
    pane_.SetSelItalic(false);
}

void InfoPane::ShowTab(PaneTab tab, int index) {
    const bool plot = tab == PaneTab::Plot;
    if (plot) {
        pane_.SetPaneVisible(false);  // no flicker while the longest tab is rebuilt
    }
    pane_.SetText({});
    pane_.Refresh();
    ShowInfoHeader(index);
    const MovieCache& cache = library_.CacheAt(index);
    if (plot) {
        WriteSynopsis(cache.synopsis);
        WritePlotPieces(cache.plot);
    } else if (tab == PaneTab::Cast) {
        pane_.SetSelFontSize(Base());
        pane_.SetSelFontName(kCourierNewFamily);
        SetIndent(kCastIndent);
        Append(cache.cast + kLineBreak);
        pane_.Refresh();
        pane_.SetSelFontName(state_.textFontName);
    } else if (tab == PaneTab::Reviews) {
        pane_.SetSelBold(false);
        WriteReviewPieces(cache.reviews);
    }
    pane_.SetSelStart(0);
    if (plot) {
        pane_.SetPaneVisible(true);
    }
}

void InfoPane::Clear() {
    pane_.SetText({});
    pane_.Refresh();
}

void InfoPane::WriteLoadingLine() {
    pane_.SetSelItalic(true);
    pane_.SetSelFontSize(Base());
    pane_.SetSelFontName(state_.textFontName);
    Append(kLoadingLine);
    pane_.SetSelItalic(false);
}

void InfoPane::WriteBlock(PaneBlock block, const QString& text) {
    switch (block) {
        case PaneBlock::TitleLine:
            WriteTitleLine(text);
            return;
        case PaneBlock::RatingLine:
            WriteRatingLine(text);
            return;
        case PaneBlock::SynopsisBlock:
            WriteSynopsisBlock(text);
            return;
        case PaneBlock::CastBlock:
            WriteCastBlock(text);
            return;
        case PaneBlock::PlotBlock:
            WritePlotBlock(text);
            return;
        case PaneBlock::ReviewsBlock:
            WriteReviewsBlock(text);
            return;
    }
}

void InfoPane::WriteTitleLine(const QString& title) {
    pane_.SetSelItalic(true);
    pane_.SetSelBold(true);
    pane_.SetSelFontSize(Base() + kTitleSizeStep);
    pane_.SetSelFontName(state_.textFontName);
    Append(title + kLineBreak);
    pane_.SetSelItalic(false);
}

void InfoPane::WriteRatingLine(const QString& rating) {
    pane_.SetSelItalic(false);
    pane_.SetSelBold(true);
    pane_.SetSelFontSize(Base() + kRatingSizeStep);
    pane_.SetSelFontName(state_.textFontName);
    Append(kRatingLabel);
    pane_.SetSelBold(false);
    Append(rating + kTwoLineBreaks);  // the empty line stays at the rating's size
    pane_.SetSelFontSize(Base());
}

void InfoPane::WriteSynopsisBlock(const QString& synopsis) {
    WriteSynopsis(synopsis);
}

void InfoPane::WriteCastBlock(const QString& cast) {
    pane_.SetSelFontSize(Base());
    pane_.SetSelFontName(kCourierNewFamily);
    Append(cast);
    pane_.SetSelFontName(state_.textFontName);
}

void InfoPane::WritePlotBlock(const QString& plot) {
    WritePlotPieces(plot);
}

void InfoPane::WriteNoPlotLine() {
    pane_.SetSelFontSize(Base());
    pane_.SetSelFontName(state_.textFontName);
    pane_.SetSelBold(true);
    Append(kPlotLabel);
    pane_.SetSelBold(false);
    Append(kNoPlotText);
}

void InfoPane::WriteReviewsBlock(const QString& reviews) {
    WriteReviewPieces(reviews);
}

void InfoPane::WriteSynopsis(const QString& synopsis) {
    pane_.SetSelFontSize(Base());
    pane_.SetSelFontName(state_.textFontName);
    SetIndent(kSynopsisIndent);
    pane_.SetSelBold(true);
    pane_.SetSelColor(kBlack);
    Append(kSynopsisLabel);
    pane_.SetSelBold(false);
    Append(synopsis + kTwoLineBreaks);
}

void InfoPane::WritePlotPieces(const QString& plot) {
    SetIndent(kPlotIndent);
    for (const QString& piece : ShownPlotPieces(plot)) {
        pane_.SetSelFontSize(Base());
        pane_.SetSelFontName(state_.textFontName);
        pane_.SetSelBold(true);
        Append(kPlotLabel);
        pane_.SetSelBold(false);
        Append(piece + kTwoLineBreaks);
    }
}

void InfoPane::WriteReviewPieces(const QString& reviews) {
    for (const ReviewPiece& piece : ReviewPieces(reviews)) {
        pane_.SetSelFontSize(Base());
        pane_.SetSelFontName(state_.textFontName);
        pane_.SetSelBold(piece.bold);
        Append(piece.text);
    }
}

}  // namespace flickshelf
