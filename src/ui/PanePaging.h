#pragma once

namespace flickshelf {

// How many text lines fit into the information pane: its height divided by the base font size
// times 105 twips, times 4, in single precision, rounded half to even. A font size of 0 or below
// pages by one line.
int VisibleLines(int paneHeightTwips, int fontSize);

// The displayed lines of the information pane's text.
class PaneLines {
public:
    virtual ~PaneLines() = default;

    // The 0-based displayed line holding the character at a 0-based offset; the offset equal to
    // the text's length lies on the last line.
    virtual int LineFromChar(int offset) const = 0;
    // The offset of the first character of a line: the smallest offset whose line is at least
    // `line`.
    virtual int FirstCharOfLine(int line) const = 0;
    virtual int LineCount() const = 0;
    virtual int TextLength() const = 0;
    // Whether the line is at or before the line of the text's end. A pane whose lines are laid
    // out as they are asked for answers without laying out the text beyond the line.
    virtual bool HasLine(int line) const { return line <= LineFromChar(TextLength()); }
};

enum class PageDirection { Up, Down };

// The caret position after paging the pane by `visibleLines` from the caret at `selStart`.
// Up puts the caret one past the first character of the line a page above (offset 0 within the
// first page); Down puts it on the first tenth offset past the start of the line after the one
// a page below, or at the end of the text within the last page.
int PagePaneTarget(const PaneLines& pane, int selStart, int visibleLines, PageDirection direction);

}  // namespace flickshelf
