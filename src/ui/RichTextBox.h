#pragma once

#include "ui/PanePaging.h"

#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace flickshelf {

// The information pane rich1: text written by the program through "Sel" properties that set
// the formatting of the text inserted next, as a rich text box is driven. The user can select
// and copy but never type; typed characters are discarded.
//
// Paragraph breaks: "\r\n", a lone "\r" and a lone "\n" in inserted text each become one
// paragraph break, which is one character of Text(), "\n". Offsets (SelStart, GetLineFromChar)
// count the same characters, so TextLength() is both Text().size() and the offset of the end.
class RichTextBox : public QTextEdit, public PaneLines {
    Q_OBJECT

public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Replaces the whole text; the formatting, the indent included, returns to the pane's own
    // (its font, black, no indent). SetText({}) clears the pane.
    void SetText(const QString& text);
    QString Text() const;
    int TextLength() const override;

    // Inserts at the caret with the current Sel formatting; the caret then stands after it. A
    // selection made with the mouse is not replaced.
    void SelText(const QString& text);
    void SetSelBold(bool bold);
    void SetSelItalic(bool italic);
    void SetSelFontSize(int points);
    void SetSelFontName(const QString& name);
    void SetSelColor(int bgr);  // &H00BBGGRR
    // The hanging indent of the paragraph at the caret in twips: its second and later lines start
    // that far right of its first. Paragraphs begun after it, by inserted breaks, keep it.
    void SetSelHangingIndent(int twips);

    // The caret as a 0-based offset; setting it (clamped to the text) scrolls it into view.
    int SelStart() const;
    void SetSelStart(int offset);

    // The 0-based displayed line that holds the character at offset (clamped to the text): the
    // first line of its paragraph from the cached line starts plus its line inside the paragraph.
    // Costs a block lookup (logarithmic in the number of paragraphs); only the first lookup after
    // a change of the text, the width or the font walks the paragraphs from the change to the one
    // asked for, once, and lays them out if the view has not done so yet.
    int GetLineFromChar(int offset) const;
    int LineFromChar(int offset) const override { return GetLineFromChar(offset); }
    bool HasLine(int line) const override;
    // The offset of the first character of a displayed line: 0 for lines before the first, the
    // text's length for lines after the last. Lays out the whole text if the view has not yet.
    int FirstCharOfLine(int line) const override;
    int LineCount() const override;

    void Refresh();
    // Hides or shows the pane; a pane that had the keyboard focus gets it back when shown.
    void SetPaneVisible(bool visible);

    // The pane's own font: "Arial" at 8.25 points.
    static QFont PaneFont();

    // Run before the pane is read or written and before it handles the user's input: writes held
    // back elsewhere for this pane are written first (see InfoPane).
    void SetBeforeUse(std::function<void()> beforeUse) { beforeUse_ = std::move(beforeUse); }

signals:
    // Before the pane handles a key; setting keyCode to 0 suppresses the pane's own handling.
    void KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers);
    // A typed character (also after a suppressed KeyDown, as the key's character still arrives).
    // The character is discarded whatever the handler does.
    void KeyPress(int& charCode);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QTextCharFormat DefaultCharFormat();
    void BeforeUse() const {
        if (beforeUse_) {
            beforeUse_();
        }
    }
    void LayOutThrough(const QTextBlock& block) const;
    int FirstLineOfBlock(int blockNumber) const;
    void ExtendLineStarts(int count) const;
    void ForgetLineStartsFrom(int position);

    std::function<void()> beforeUse_;
    QTextCharFormat selFormat_;
    bool hadFocusWhenHidden_ = false;
    // The first displayed line of each paragraph from the first on, as far as asked for so far,
    // for the layout width they were counted at.
    mutable std::vector<int> lineStarts_;
    mutable qreal lineStartsWidth_ = -1;
};

}  // namespace flickshelf
