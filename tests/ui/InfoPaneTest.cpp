// The pane's blocks, checked through the document's character and paragraph formats.
#include "ui/InfoPane.h"
#include "ui/PaneBlocks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Fills a rich text pane with one movie's texts and checks the resulting document: plain text,
// fonts, colours, margins and caret. Text reaches the pane in two ways, a tab switch that writes a
// complete page and single block writes as used for a first display, and the two differ in
// spacing, indents and caret position. The font size comes from the shared window state at the
// time of each write. The last test holds the writes back and requires the same final document as
// writing them directly.
const QString kPlots = u"First summary, long enough\n\nshort\n\n\n\nSecond summary, long enough"_s;
// The same marker opens and closes a summary; there is no closing tag. Text between the first and
// second marker is bold, text up to the third is regular, and so on in turn.
const QString kReviews = u"<b>Great<b>\r\nLoved it.\r\n\r\n<b>Dull<b>\r\nSlept."_s;

// The format of the first run of text that contains `text`.
QTextCharFormat FormatOf(const RichTextBox& pane, const QString& text) {
    for (QTextBlock block = pane.document()->firstBlock(); block.isValid(); block = block.next()) {
        // A fragment is a run of one character format, so a text that spans two formats is not
        // found here. "Plot: First" would fail, because label and summary differ in weight.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text)) {
                return it.fragment().charFormat();
            }
        }
    }
    // The failure is recorded without ending the test, so the caller goes on with a default format
    // and its own checks may fail as well.
    ADD_FAILURE() << "no run holds " << text.toStdString();
    return {};
}

// Finds the first paragraph that contains the text. Unlike FormatOf it looks at the whole
// paragraph, so the text may cross a change of format.
QTextBlock BlockOf(const RichTextBox& pane, const QString& text) {
    for (QTextBlock block = pane.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.text().contains(text)) {
            return block;
        }
    }
    ADD_FAILURE() << "no paragraph holds " << text.toStdString();
    return {};
}

class InfoPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.Append(MovieEntry{u"/m/a.avi"_s, u"A"_s, {}, {}});
        MovieCache& cache = library.WritableCacheAt(0);
        cache.title = u"The Movie"_s;
        cache.rating = u"7.5"_s;
        cache.synopsis = u"A synopsis."_s;
        cache.plot = kPlots;
        cache.cast = u"Actor One ... Role\r\nActor Two ... Other\r\n"_s;
        cache.reviews = kReviews;
        pane.resize(400, 300);
        pane.show();
    }
    // There are 1440 twips to an inch. At 96 dots per inch, 450 twips are 450 * 96 / 1440 = 30
    // pixels.
    qreal Pixels(int twips) const { return twips * pane.logicalDpiX() / 1440.0; }
    int TimesShown(const QString& text) const { return pane.Text().count(text); }

    MovieLibrary library;
    WindowState state;
    RichTextBox pane;
    // Built from the pane, the library and the state, so it has to be declared after all three.
    InfoPane info{pane, library, state};
};

TEST_F(InfoPaneTest, SizesFollowTheBaseFontSize) {
    for (const auto& [base, title, rating] : {std::tuple{8, 15, 10}, std::tuple{12, 19, 14}}) {
        // Only the state changes between the rounds. The same InfoPane must pick the new size up
        // at the next ShowTab.
        state.textFontSize = base;
        info.ShowTab(PaneTab::Plot, 0);
        const QTextCharFormat titleFormat = FormatOf(pane, u"The Movie"_s);
        EXPECT_EQ(titleFormat.fontPointSize(), title);
        EXPECT_EQ(titleFormat.fontWeight(), QFont::Bold);
        EXPECT_TRUE(titleFormat.fontItalic());
        EXPECT_EQ(FormatOf(pane, u"IMDB Rating: "_s).fontPointSize(), rating);
        EXPECT_EQ(FormatOf(pane, u"IMDB Rating: "_s).fontWeight(), QFont::Bold);
        EXPECT_EQ(FormatOf(pane, u"7.5"_s).fontPointSize(), rating);
        EXPECT_EQ(FormatOf(pane, u"7.5"_s).fontWeight(), QFont::Normal);
        EXPECT_FALSE(FormatOf(pane, u"7.5"_s).fontItalic());
        for (const QString& text :
             {u"Synopsis: "_s, u"A synopsis."_s, u"Plot: "_s, u"Second summary"_s}) {
            EXPECT_EQ(FormatOf(pane, text).fontPointSize(), base) << text.toStdString();
            EXPECT_EQ(FormatOf(pane, text).foreground().color(), QColor(Qt::black));
        }
        EXPECT_EQ(FormatOf(pane, u"Synopsis: "_s).fontWeight(), QFont::Bold);
        EXPECT_EQ(FormatOf(pane, u"A synopsis."_s).fontWeight(), QFont::Normal);
    }
}

TEST_F(InfoPaneTest, PlotTabShowsLongPiecesWithHangingIndents) {
    // The text is split at empty lines and short pieces are dropped: "short" has 5 characters, and
    // the run of four line breaks leaves an empty piece.
    EXPECT_EQ(ShownPlotPieces(kPlots),
              (QStringList{u"First summary, long enough"_s, u"Second summary, long enough"_s}));
    // The limit lies between these two: 10 characters are dropped, 11 are kept.
    EXPECT_EQ(ShownPlotPieces(u"exactly10!\n\n12345678901"_s), QStringList{u"12345678901"_s});

    state.textFontName = u"Verdana"_s;
    info.ShowTab(PaneTab::Plot, 0);
    // Each kept piece gets its own label and is followed by an empty line.
    EXPECT_EQ(pane.Text(),
              u"The Movie\nIMDB Rating: 7.5\n\nSynopsis: A synopsis.\n\n"
              u"Plot: First summary, long enough\n\n"
              u"Plot: Second summary, long enough\n\n"_s);
    EXPECT_EQ(BlockOf(pane, u"The Movie"_s).blockFormat().leftMargin(), 0);
    EXPECT_EQ(BlockOf(pane, u"IMDB"_s).blockFormat().leftMargin(), 0);
    const QTextBlockFormat synopsis = BlockOf(pane, u"Synopsis"_s).blockFormat();
    EXPECT_DOUBLE_EQ(synopsis.leftMargin(), Pixels(865));
    // The negative indent cancels the margin for the first line only, so the label starts at the
    // left edge and the wrapped lines hang 865 twips in.
    EXPECT_DOUBLE_EQ(synopsis.textIndent(), -Pixels(865));
    EXPECT_DOUBLE_EQ(BlockOf(pane, u"Second"_s).blockFormat().leftMargin(), Pixels(450));
    EXPECT_EQ(FormatOf(pane, u"Second"_s).fontFamilies().toStringList(), QStringList{u"Verdana"_s});
    // A tab switch leaves the caret at the start, so the page is seen from its top.
    EXPECT_EQ(pane.SelStart(), 0);
    EXPECT_TRUE(pane.isVisible());
}

TEST_F(InfoPaneTest, PlotLabelsAreBoldAndSummariesRegular) {
    info.ShowTab(PaneTab::Plot, 0);
    for (const QString& summary : {u"First summary"_s, u"Second summary"_s}) {
        const QTextBlock block = BlockOf(pane, summary);
        ASSERT_TRUE(block.text().startsWith(u"Plot: "_s)) << summary.toStdString();
        // The label and the summary are two runs of their own paragraph.
        auto run = block.begin();
        EXPECT_EQ(run.fragment().text(), u"Plot: "_s);
        EXPECT_EQ(run.fragment().charFormat().fontWeight(), QFont::Bold);
        ++run;
        // Reading a fragment past the last run would be invalid, so the test stops here if the
        // paragraph has a single run.
        ASSERT_FALSE(run.atEnd());
        EXPECT_TRUE(run.fragment().text().startsWith(summary));
        EXPECT_EQ(run.fragment().charFormat().fontWeight(), QFont::Normal);
        EXPECT_EQ(run.fragment().charFormat().fontPointSize(), 8);
    }
}

TEST_F(InfoPaneTest, SynopsisTurnsTheTextBlackAndTheNoPlotLineHasABoldLabel) {
    // A colour set before the writes stays until the synopsis block turns the text black; no
    // other block sets a colour.
    state.textFontSize = 12;
    info.Clear();
    // The red part is in the lowest byte here, the reverse of the 0xRRGGBB order used by QRgb.
    pane.SetSelColor(0x0000FF);  // red
    info.WriteTitleLine(u"The Movie"_s);
    info.WriteRatingLine(u"7.5"_s);
    info.WriteSynopsisBlock(u"A synopsis."_s);
    info.WriteNoPlotLine();

    EXPECT_EQ(FormatOf(pane, u"The Movie"_s).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(FormatOf(pane, u"7.5"_s).foreground().color(), QColor(Qt::red));
    for (const QString& text : {u"Synopsis: "_s, u"A synopsis."_s, u"[No plot available]"_s}) {
        EXPECT_EQ(FormatOf(pane, text).foreground().color(), QColor(Qt::black))
            << text.toStdString();
    }

    // The line without a plot ends the text with no line break after it, unlike a plot summary,
    // which is followed by an empty line.
    EXPECT_TRUE(pane.Text().endsWith(u"A synopsis.\n\nPlot: [No plot available]"_s));
    const QTextBlock noPlot = BlockOf(pane, u"[No plot available]"_s);
    auto run = noPlot.begin();
    EXPECT_EQ(run.fragment().text(), u"Plot: "_s);
    EXPECT_EQ(run.fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(run.fragment().charFormat().fontPointSize(), 12);
    ++run;
    ASSERT_FALSE(run.atEnd());
    EXPECT_EQ(run.fragment().text(), u"[No plot available]"_s);
    EXPECT_EQ(run.fragment().charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(run.fragment().charFormat().fontPointSize(), 12);
    EXPECT_FALSE(run.fragment().charFormat().fontItalic());
}

TEST_F(InfoPaneTest, ReviewsAlternateBoldSummariesAndRegularBodies) {
    // The empty text before the first marker yields no piece, and the bodies keep their line
    // breaks, including the ones next to a marker.
    EXPECT_EQ(ReviewPieces(kReviews), (QList<ReviewPiece>{{u"Great"_s, true},
                                                          {u"\r\nLoved it.\r\n\r\n"_s, false},
                                                          {u"Dull"_s, true},
                                                          {u"\r\nSlept."_s, false}}));
    EXPECT_TRUE(ReviewPieces(u"no marker"_s).isEmpty());

    info.ShowTab(PaneTab::Reviews, 0);
    // Each "\r\n" of the stored reviews counts as one line break in the pane.
    EXPECT_EQ(pane.Text(), u"The Movie\nIMDB Rating: 7.5\n\nGreat\nLoved it.\n\nDull\nSlept."_s);
    EXPECT_EQ(FormatOf(pane, u"Great"_s).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(pane, u"Loved it."_s).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(pane, u"Dull"_s).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(pane, u"Slept."_s).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(pane, u"Slept."_s).fontPointSize(), 8);
}

TEST_F(InfoPaneTest, FirstDisplayDiffersFromTheTabSwitch) {
    const QString cast = library.At(0).cache->cast;
    info.ShowTab(PaneTab::Cast, 0);
    // The tab switch adds a line break after the cast's own last one; the block write further down
    // does not.
    EXPECT_EQ(pane.Text(),
              u"The Movie\nIMDB Rating: 7.5\n\nActor One ... Role\n"
              u"Actor Two ... Other\n\n"_s);
    EXPECT_DOUBLE_EQ(BlockOf(pane, u"Actor Two"_s).blockFormat().leftMargin(), Pixels(500));
    // Paragraph 0 is the title, 1 the rating and 2 the empty line. A tab switch gives that line
    // the base size of 8, while the block writes leave it at the rating's 10.
    EXPECT_EQ(pane.document()->findBlockByNumber(2).charFormat().fontPointSize(), 8);
    EXPECT_EQ(pane.SelStart(), 0);

    info.Clear();
    info.WriteLoadingLine();
    EXPECT_TRUE(FormatOf(pane, u"Loading IMDB information..."_s).fontItalic());
    info.Clear();
    info.WriteTitleLine(u"The Movie"_s);
    info.WriteRatingLine(u"7.5"_s);
    info.WriteCastBlock(cast);
    EXPECT_EQ(pane.Text(),
              u"The Movie\nIMDB Rating: 7.5\n\nActor One ... Role\n"
              u"Actor Two ... Other\n"_s);
    EXPECT_EQ(BlockOf(pane, u"Actor Two"_s).blockFormat().leftMargin(), 0);
    // The empty line after the rating keeps the rating's size.
    EXPECT_EQ(pane.document()->findBlockByNumber(2).charFormat().fontPointSize(), 10);
    const QTextCharFormat castFormat = FormatOf(pane, u"Actor One"_s);
    EXPECT_EQ(castFormat.fontFamilies().toStringList(), QStringList{u"Courier New"_s});
    EXPECT_EQ(castFormat.fontStyleHint(), QFont::Monospace);
    // Block writes leave the caret behind the last text, where a tab switch puts it at the start.
    EXPECT_EQ(pane.SelStart(), pane.TextLength());

    // A caret moved by the user while a lookup runs does not split the blocks.
    pane.SetSelStart(3);
    info.WriteNoPlotLine();
    EXPECT_TRUE(pane.Text().endsWith(u"Other\nPlot: [No plot available]"_s));
}

// Movies shown one after another as a batch shows them: a first display block by block, the
// tab switch on each tab, a movie without a plot; the text size changes between two writes.
void ShowSeveralMovies(InfoPane& info, WindowState& state, const MovieCache& cache) {
    info.Clear();
    info.WriteLoadingLine();
    info.Clear();
    // Every block gets the title as its text. What counts is the sequence of writes, which is the
    // same for both panes.
    for (const PaneBlock block : {PaneBlock::TitleLine, PaneBlock::RatingLine,
                                  PaneBlock::SynopsisBlock, PaneBlock::CastBlock}) {
        info.WriteBlock(block, cache.title);
    }
    // The blocks before this line must keep the old size even when they are held and reach the
    // document only later.
    state.textFontSize = 12;
    info.WritePlotBlock(cache.plot);
    info.WriteReviewsBlock(cache.reviews);
    for (const PaneTab tab : {PaneTab::Cast, PaneTab::Reviews, PaneTab::Plot}) {
        info.Clear();
        info.ShowTab(tab, 0);
    }
    state.textFontSize = 8;
    info.Clear();
    info.WriteTitleLine(u"Last Movie"_s);
    info.WriteRatingLine(u"6.1"_s);
    state.textFontSize = 10;
    info.WriteNoPlotLine();
    // Back to the size the run began with, so a second run with the same state starts under the
    // same conditions.
    state.textFontSize = 8;
}

// Held, the pane ends as it would have without holding, and what a clear or a tab switch
// replaced never reaches it.
TEST_F(InfoPaneTest, HeldWritesEndInTheSamePaneAndSkipWhatWasReplaced) {
    // This run writes directly into the fixture's pane and gives the document the held pane is
    // compared with.
    ShowSeveralMovies(info, state, library.CacheAt(0));
    RichTextBox heldPane;
    heldPane.resize(400, 300);
    heldPane.show();
    InfoPane held{heldPane, library, state};
    QStringList inserted;
    // Notes the text each change inserts by selecting the added range. It is connected before the
    // hold begins, so no write can slip past it.
    QObject::connect(heldPane.document(), &QTextDocument::contentsChange, &heldPane,
                     [&heldPane, &inserted](int position, int, int added) {
                         QTextCursor cursor(heldPane.document());
                         cursor.setPosition(position);
                         cursor.setPosition(position + added, QTextCursor::KeepAnchor);
                         inserted.append(cursor.selectedText());
                     });
    held.HoldWrites(true);

    ShowSeveralMovies(held, state, library.CacheAt(0));
    // The joined text is checked, not the list, because a change that inserts nothing still adds
    // an empty entry.
    EXPECT_TRUE(inserted.join(QString()).isEmpty());
    QCoreApplication::processEvents();  // events run: what waits is written

    EXPECT_EQ(heldPane.document()->toHtml(), pane.document()->toHtml());
    // The final clear came before "Last Movie" was written, so the earlier movie's title was
    // dropped while waiting and was never inserted.
    EXPECT_FALSE(inserted.join(QString()).contains(u"The Movie"_s));
    // Anything that uses the pane writes what waits first.
    held.Clear();
    held.WriteTitleLine(u"Read at once"_s);
    EXPECT_EQ(heldPane.Text(), u"Read at once\n"_s);
    held.WriteRatingLine(u"5.0"_s);
    held.HoldWrites(false);
    // Read from the document directly, not through the pane's Text, so it is the end of the hold
    // that must have written the rating line.
    EXPECT_EQ(heldPane.document()->toPlainText(), u"Read at once\nIMDB Rating: 5.0\n\n"_s);
}

}  // namespace
}  // namespace flickshelf
