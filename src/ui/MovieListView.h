#pragma once

#include "model/MovieLibrary.h"
#include "ui/FoldedItemTexts.h"

#include <QPixmap>
#include <QTreeView>

namespace flickshelf {

class FixedColours;
class MovieListModel;

// The movie list lstMovie: a report with the columns "Title" and "Rat", one item (a row of a
// MovieListModel) per library entry, in library order and never sorted. It observes the
// MovieLibrary for its items; item positions count from 1 as the list's callers count them. A
// poster may lie behind the items.
class MovieListView : public QTreeView {
    Q_OBJECT

public:
    explicit MovieListView(MovieLibrary& library, QWidget* parent = nullptr);

    int Count() const;
    QString ItemText(int position) const;
    QString RatingText(int position) const;  // the first sub-item; empty when there is none
    // The item texts case-folded, in item order, for finding by typing. Items added since the
    // last call are folded first: the list folds them only when the window has nothing else to
    // do, or when they are first asked for.
    const FoldedItemTexts& FoldedTexts() const;

    bool IsSelected(int position) const;
    // Selects that item alone; raises no ItemClick.
    void Select(int position);
    void EnsureVisible(int position);
    // Where the item is drawn on the viewport, across both columns; empty for no item.
    QRect ItemRect(int position) const;
    // The 1-based position of the selected item, or 0 when none is selected.
    int SelectedPosition() const;
    // The list's own search by typed text is off: a selection it moved would raise no ItemClick,
    // so the pane would keep another movie. Finding by typing does this work.
    void keyboardSearch(const QString& search) override;

    int ColumnWidthTwips(int column) const;
    void SetColumnWidthTwips(int column, int twips);

    // The items' font: name and size follow the text settings, the bold weight stays.
    void SetFontName(const QString& name);
    void SetFontSize(int points);

    // A picture drawn behind the items from the list's top-left corner, at its own size; the
    // header is drawn over its top.
    void SetBackgroundPicture(const QPixmap& picture);
    void ClearBackgroundPicture();
    const QPixmap& BackgroundPicture() const { return background_; }

    // The colour of the items' texts, &H00BBGGRR. A disabled list keeps it, so the list does not
    // flash grey during every lookup.
    void SetForeColor(int bgr);
    int ForeColor() const { return foreColor_; }

signals:
    // The user clicked an item, or moved the selection with a key the list handled itself.
    void ItemClick(int position);
    void DblClick();
    // Before the list handles a key; setting keyCode to 0 suppresses the list's own handling.
    void KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers);
    // Text an input method committed in the list (compose, dead keys, CJK input).
    void InputMethodText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddItemsFor(int count);
    // Folds the texts of new items at the next turn of the event loop.
    void QueueFold();
    void UpdateItemFor(int index);
    void RemoveAllItems();
    // The index of the item's first column; invalid for a position that has no item.
    QModelIndex IndexAt(int position) const;

    // Folds the texts of the items added since the last fold.
    void FoldNewItems() const;

    MovieLibrary& library_;
    MovieListModel* rows_;  // owned by the list
    // The first items, in order; the others are folded when next needed.
    mutable FoldedItemTexts folded_;
    bool foldQueued_ = false;
    FixedColours* fixedColours_;  // owned by the list
    QPixmap background_;
    int foreColor_ = 0;
    bool inDoubleClick_ = false;  // the release that ends a double click raises no ItemClick
};

}  // namespace flickshelf
