// The pane adapter: paragraph breaks and offsets, the hanging indent, the displayed-line lookup.
#include "ui/RichTextBox.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextLayout>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class RichTextBoxTest : public ::testing::Test {
protected:
    // The pane is given a fixed width and shown, so that long paragraphs wrap as they would on
    // screen.
    void SetUp() override {
        pane.resize(240, 200);
        pane.show();
    }
    RichTextBox pane;
};

TEST_F(RichTextBoxTest, LineBreaksAreOneCharacterOfTextAndOffsets) {
    // One break of each kind: CR LF, CR alone and LF alone. The 10 characters given become 9, in
    // four paragraphs, and the caret ends at 9.
    pane.SelText(u"ab\r\ncd\re\nf"_s);
    EXPECT_EQ(pane.Text(), u"ab\ncd\ne\nf"_s);
    EXPECT_EQ(pane.TextLength(), pane.Text().size());
    EXPECT_EQ(pane.SelStart(), pane.TextLength());
    EXPECT_EQ(pane.document()->blockCount(), 4);
}

TEST_F(RichTextBoxTest, HangingIndentInPixelsIsInheritedAndClearedWithTheText) {
    pane.SelText(u"first\r\n"_s);
    // The caret stands in the empty second paragraph here, so the first must keep a margin of 0
    // while the paragraph begun later takes the indent over.
    pane.SetSelHangingIndent(865);
    pane.SelText(u"indented\r\nnext paragraph"_s);
    // There are 1440 twips to an inch: at 96 dpi, 865 twips are 57.67 pixels, compared unrounded.
    const qreal pixels = 865.0 * pane.logicalDpiX() / 1440.0;

    const QTextBlock first = pane.document()->firstBlock();
    EXPECT_EQ(first.blockFormat().leftMargin(), 0);
    for (QTextBlock block = first.next(); block.isValid(); block = block.next()) {
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), pixels) << block.text().toStdString();
        // The negative first-line indent cancels the margin, so a paragraph starts at the left
        // edge and only its wrapped lines are set in.
        EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), -pixels);
    }

    // Bold is switched on just before clearing, so the new text would show any character format
    // that outlived SetText, as well as the paragraph's margin.
    pane.SetSelBold(true);
    pane.SetText({});
    pane.SelText(u"after clearing"_s);
    const QTextBlock cleared = pane.document()->firstBlock();
    EXPECT_EQ(cleared.blockFormat().leftMargin(), 0);
    EXPECT_EQ(cleared.blockFormat().textIndent(), 0);
    EXPECT_EQ(cleared.begin().fragment().charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(cleared.begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{u"Arial"_s});
}

// The line of an offset counted directly from the start, through every paragraph's layout.
int DirectLineOf(const RichTextBox& pane, int offset) {
    int line = 0;
    for (QTextBlock block = pane.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block's length counts its paragraph break, so the offset of the break belongs to the
        // last line of its own paragraph. In "short" it is offset 5, and 6 starts the next one.
        if (offset < block.position() + block.length()) {
            return line + layout->lineForTextPosition(offset - block.position()).lineNumber();
        }
        line += layout->lineCount();
    }
    // An offset past the end belongs to the last line.
    return line - 1;
}

void ExpectLinesMatchTheLayout(const RichTextBox& pane) {
    // Steps of 7 through words of 5 characters land on every position within a word.
    for (int offset = 0; offset <= pane.TextLength(); offset += 7) {
        ASSERT_EQ(pane.GetLineFromChar(offset), DirectLineOf(pane, offset)) << offset;
    }
    EXPECT_EQ(pane.GetLineFromChar(pane.TextLength() + 50), DirectLineOf(pane, pane.TextLength()));
    for (int line = 0; line < pane.LineCount(); ++line) {
        const int start = pane.FirstCharOfLine(line);
        ASSERT_EQ(DirectLineOf(pane, start), line);
        // With the character before it on the previous line, the start is pinned exactly, not just
        // somewhere on the line.
        if (line > 0) {
            ASSERT_EQ(DirectLineOf(pane, start - 1), line - 1);
        }
    }
    // Lines out of range are clamped: one past the last gives the end of the text, a negative one
    // gives 0.
    EXPECT_EQ(pane.FirstCharOfLine(pane.LineCount()), pane.TextLength());
    EXPECT_EQ(pane.FirstCharOfLine(-1), 0);
}

TEST_F(RichTextBoxTest, LineOfCharacterFollowsTheLayoutOfWrappedParagraphs) {
    const QString wrapped = QString(u"word "_s).repeated(60);
    pane.SelText(u"short\r\n"_s + wrapped + u"\r\nlast"_s);
    const QTextBlock middle = pane.document()->firstBlock().next();
    ASSERT_GT(middle.layout()->lineCount(), 2);
    EXPECT_EQ(pane.GetLineFromChar(middle.position()), 1);
    EXPECT_EQ(pane.GetLineFromChar(middle.position() + middle.layout()->lineAt(1).textStart()), 2);
    ExpectLinesMatchTheLayout(pane);

    // The cached line starts follow a narrower pane and text appended after a lookup.
    const int linesBefore = pane.LineCount();
    pane.resize(120, 200);
    EXPECT_GT(pane.LineCount(), linesBefore);
    ExpectLinesMatchTheLayout(pane);
    pane.SelText(u"\r\n"_s + wrapped);
    ExpectLinesMatchTheLayout(pane);
    // Text put in at the top moves every line start after it, which appending does not.
    pane.SetSelStart(0);
    pane.SelText(wrapped + u"\r\n"_s);
    ExpectLinesMatchTheLayout(pane);
}

}  // namespace
}  // namespace flickshelf
