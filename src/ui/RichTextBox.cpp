/*
 * A read-only text pane on QTextEdit, written piece by piece: the setters for bold, italic, size,
 * font and colour change selFormat_, SelText inserts at the caret in that format, and SetText
 * starts over with the default. BeforeUse runs ahead of access to the text, by a method or by user
 * input, so that held writes go in first. Line queries count displayed, wrapped lines and rest on
 * lineStarts_, the first line numbers of the paragraphs known so far. That list grows on demand,
 * is cut back on edits and is cleared when the width or font changes.
 */
#include "ui/RichTextBox.h"

#include "ui/BgrColor.h"
#include "ui/FixedColourSheet.h"
#include "ui/FontRequest.h"
#include "ui/Twips.h"
#include "ui/VirtualKeyCode.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kObjectName = u"rich1"_s;
constexpr qreal kPaneFontSize = 8.25;

// Every form of line break becomes "\n", which the document turns into a paragraph break.
QString NormalizeBreaks(const QString& text) {
    QString normalized = text;
    // The pair goes first: replacing single carriage returns before it would turn one "\r\n" into
    // two breaks.
    normalized.replace(u"\r\n"_s, u"\n"_s);
    normalized.replace(u'\r', u'\n');
    return normalized;
}

// The user's input, which selects or moves through the text. A paint shows what is written so
// far: what is held is written in the event pass it waits for, which paints it in turn.
bool UsesText(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setObjectName(kObjectName);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setReadOnly(true);
    // Comes after setReadOnly, which sets interaction flags of its own. The keyboard flag lets
    // keys move the caret and select.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setFont(PaneFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // The text is black wherever it is written: its white page goes with it.
    (new FixedColours(*this))->SetSheet(FixedColourSheet(u"QTextEdit"_s, Qt::white, Qt::black));
    SetText({});
    // Format changes are reported here as well as text changes, and both can alter how a paragraph
    // wraps.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { ForgetLineStartsFrom(position); });
}

QFont RichTextBox::PaneFont() {
    return RequestFont(kArialFamily, kPaneFontSize, false);
}

QTextCharFormat RichTextBox::DefaultCharFormat() {
    QTextCharFormat format;
    format.setFont(PaneFont());
    format.setForeground(Qt::black);
    return format;
}

// Drops the text together with the formats set before, so the new text starts without an indent
// and in the default character format, whatever the setters did earlier.
void RichTextBox::SetText(const QString& text) {
    BeforeUse();
    document()->clear();
    selFormat_ = DefaultCharFormat();
    QTextCursor cursor(document());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(selFormat_);
    setTextCursor(cursor);
    if (!text.isEmpty()) {
        SelText(text);
    }
}

QString RichTextBox::Text() const {
    BeforeUse();
    return toPlainText();
}

int RichTextBox::TextLength() const {
    BeforeUse();
    return document()->characterCount() - 1;  // without the document's closing paragraph mark
}

void RichTextBox::SelText(const QString& text) {
    BeforeUse();
    QTextCursor cursor = textCursor();
    // insertText would replace a selection; with it cleared, the text goes in at the caret and
    // nothing is removed.
    cursor.clearSelection();
    cursor.insertText(NormalizeBreaks(text), selFormat_);
    // Leaves the caret behind the inserted text, so the next SelText continues there.
    setTextCursor(cursor);
}

// Like the other character setters, this touches only selFormat_: text already in the document
// keeps its look, and text inserted later takes the new one until SetText resets it.
void RichTextBox::SetSelBold(bool bold) {
    BeforeUse();
    selFormat_.setFontWeight(bold ? QFont::Bold : QFont::Normal);
}

void RichTextBox::SetSelItalic(bool italic) {
    BeforeUse();
    selFormat_.setFontItalic(italic);
}

void RichTextBox::SetSelFontSize(int points) {
    BeforeUse();
    selFormat_.setFontPointSize(points);
}

void RichTextBox::SetSelFontName(const QString& name) {
    BeforeUse();
    selFormat_.setFontFamilies(QStringList{name});
    selFormat_.setFontStyleHint(StyleHintFor(name));
}

void RichTextBox::SetSelColor(int bgr) {
    BeforeUse();
    selFormat_.setForeground(ColorFromBgr(bgr));
}

// Unlike the character setters, this changes the document at once, in the caret's paragraph. A
// left margin of 24 pixels with a text indent of -24 starts the first line at 0 and the wrapped
// lines at 24.
void RichTextBox::SetSelHangingIndent(int twips) {
    BeforeUse();
    const qreal pixels = ScreenScale::Of(*this).XToPixelsF(twips);
    QTextBlockFormat format;
    format.setLeftMargin(pixels);
    format.setTextIndent(-pixels);
    QTextCursor cursor = textCursor();
    cursor.mergeBlockFormat(format);
}

int RichTextBox::SelStart() const {
    BeforeUse();
    return textCursor().position();
}

void RichTextBox::SetSelStart(int offset) {
    BeforeUse();
    QTextCursor cursor = textCursor();
    // An offset outside the text moves to its nearer end. Setting the position also drops any
    // selection.
    cursor.setPosition(std::clamp(offset, 0, TextLength()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichTextBox::LayOutThrough(const QTextBlock& block) const {
    // The view lays out lazily; asking for a block's rect lays out the text up to it, which also
    // settles the line counts of the blocks before it.
    document()->documentLayout()->blockBoundingRect(block);
}

int RichTextBox::GetLineFromChar(int offset) const {
    BeforeUse();
    const int clamped = std::clamp(offset, 0, TextLength());
    const QTextBlock block = document()->findBlock(clamped);
    const int firstLine = FirstLineOfBlock(block.blockNumber());
    int lineInBlock = 0;
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        // The layout counts positions from the start of its paragraph, not of the document.
        const QTextLine line = layout->lineForTextPosition(clamped - block.position());
        lineInBlock = line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
    return firstLine + lineInBlock;
}

bool RichTextBox::HasLine(int line) const {
    BeforeUse();
    // Paragraph by paragraph from the last one whose lines are known, until one starts below
    // the line: a page step lays out about a page, not the whole text.
    const int lastBlock = document()->blockCount() - 1;
    // Starts at the last entry of lineStarts_, or at paragraph 0 when it is empty.
    for (int block = std::max(0, static_cast<int>(lineStarts_.size()) - 1);; ++block) {
        if (block >= lastBlock) {
            // The last paragraph has no successor to compare with, so its own line count decides.
            const int firstLine = FirstLineOfBlock(lastBlock);
            const QTextLayout* layout = document()->lastBlock().layout();
            return line <= firstLine + std::max(0, layout ? layout->lineCount() - 1 : 0);
        }
        if (FirstLineOfBlock(block + 1) > line) {
            return true;
        }
    }
}

int RichTextBox::FirstCharOfLine(int line) const {
    BeforeUse();
    if (line <= 0) {
        return 0;
    }
    // Beyond the answer, this call fills lineStarts_ up to a paragraph starting below the line, or
    // to the last one, which the search below relies on.
    if (!HasLine(line)) {
        return TextLength();
    }
    // The last paragraph whose first line is at or before the line asked for.
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), line);
    const int blockNumber = static_cast<int>(after - lineStarts_.begin()) - 1;
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    const QTextLayout* layout = block.layout();
    const int lineInBlock = line - lineStarts_[static_cast<size_t>(blockNumber)];
    if (!layout || lineInBlock >= layout->lineCount()) {
        return block.position();
    }
    return block.position() + layout->lineAt(lineInBlock).textStart();
}

// Needs the last paragraph's first line, so it lays out the whole text; HasLine answers for a
// single line with less work.
int RichTextBox::LineCount() const {
    BeforeUse();
    const QTextBlock last = document()->lastBlock();
    const int firstLine = FirstLineOfBlock(last.blockNumber());
    return firstLine + std::max(1, last.layout() ? last.layout()->lineCount() : 1);
}

// Callers run BeforeUse first and pass the number of an existing paragraph. A new page width wraps
// the text differently, so starts found under another width are dropped.
int RichTextBox::FirstLineOfBlock(int blockNumber) const {
    if (document()->pageSize().width() != lineStartsWidth_) {
        lineStarts_.clear();
        lineStartsWidth_ = document()->pageSize().width();
    }
    ExtendLineStarts(blockNumber + 1);
    return lineStarts_[static_cast<size_t>(blockNumber)];
}

void RichTextBox::ExtendLineStarts(int count) const {
    if (static_cast<int>(lineStarts_.size()) >= count) {
        return;
    }
    LayOutThrough(document()->findBlockByNumber(count - 1));
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
    }
    // Resumes at the last paragraph with a known start. If paragraphs 0 and 1 have 3 and 2 lines,
    // a count of 3 gives the starts 0, 3, 5.
    QTextBlock block = document()->findBlockByNumber(static_cast<int>(lineStarts_.size()) - 1);
    int start = lineStarts_.back();
    while (static_cast<int>(lineStarts_.size()) < count) {
        const QTextLayout* layout = block.layout();
        // A paragraph counts as at least one line, which keeps the starts strictly increasing for
        // the binary search.
        start += std::max(1, layout ? layout->lineCount() : 1);
        block = block.next();
        lineStarts_.push_back(start);
    }
}

void RichTextBox::ForgetLineStartsFrom(int position) {
    // A change leaves the paragraphs before it, and where its own paragraph starts, as they were.
    const size_t keep = static_cast<size_t>(document()->findBlock(position).blockNumber()) + 1;
    if (lineStarts_.size() > keep) {
        lineStarts_.resize(keep);
    }
}

void RichTextBox::Refresh() {
    BeforeUse();
    // Paints before returning instead of at a later event pass, so BeforeUse has to come first for
    // held text to show.
    viewport()->repaint();
}

void RichTextBox::SetPaneVisible(bool visible) {
    BeforeUse();
    if (!visible) {
        // Read before hide(), which takes the focus away; showing the pane again gives it back.
        hadFocusWhenHidden_ = hasFocus();
        hide();
        return;
    }
    show();
    if (hadFocusWhenHidden_) {
        setFocus(Qt::OtherFocusReason);
        hadFocusWhenHidden_ = false;
    }
}

// Key and input method events arrive here, while mouse, wheel, context menu and drag events for
// the text area go through viewportEvent; both need the held text written before it is used.
bool RichTextBox::event(QEvent* event) {
    if (UsesText(event->type())) {
        BeforeUse();
    }
    return QTextEdit::event(event);
}

bool RichTextBox::viewportEvent(QEvent* event) {
    if (UsesText(event->type())) {
        BeforeUse();
    }
    return QTextEdit::viewportEvent(event);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    int keyCode = VirtualKeyCodeOf(event->key());
    emit KeyDown(keyCode, event->modifiers());
    for (const QChar character : event->text()) {
        int charCode = character.unicode();
        emit KeyPress(charCode);
    }
    // KeyDown is emitted before this test, and KeyPress goes out for the event's characters
    // whichever way it falls.
    if (keyCode != kKeyConsumed) {
        QTextEdit::keyPressEvent(event);  // read-only: moves the caret, selects, copies
    }
    // Accepted even where QTextEdit ignored the key, so it does not travel on to the parent
    // widget.
    event->accept();
}

void RichTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A font change can rewrap the text at an unchanged width, which the width check in
        // FirstLineOfBlock would not notice.
        lineStarts_.clear();
    }
    QTextEdit::changeEvent(event);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();  // composed text is typed text too
}

}  // namespace flickshelf
