#include "ui/MovieListView.h"

#include "platform/Prefetch.h"
#include "ui/BgrColor.h"
#include "ui/FixedColourSheet.h"
#include "ui/FontRequest.h"
#include "ui/MovieListModel.h"
#include "ui/Twips.h"
#include "ui/VirtualKeyCode.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kObjectName = u"lstMovie"_s;
constexpr int kInitialFontSize = 9;
constexpr int kTextsFetchedAhead = 8;

}  // namespace

MovieListView::MovieListView(MovieLibrary& library, QWidget* parent)
    : QTreeView(parent),
      library_(library),
      rows_(new MovieListModel(library, this)),
      fixedColours_(new FixedColours(*this)) {
    setObjectName(kObjectName);
    setModel(rows_);
    header()->setSectionsClickable(false);  // the list is never sorted
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(RequestFont(kArialFamily, kInitialFontSize, true));
    SetForeColor(0);
    // Input methods deliver their text only to a widget that asks for it.
    setAttribute(Qt::WA_InputMethodEnabled);

    QueueFold();
    connect(&library_, &MovieLibrary::EntriesAppended, this,
            [this](int /*first*/, int count) { AddItemsFor(count); });
    connect(&library_, &MovieLibrary::ItemChanged, this, &MovieListView::UpdateItemFor);
    connect(&library_, &MovieLibrary::Cleared, this, &MovieListView::RemoveAllItems);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!inDoubleClick_) {
            emit ItemClick(index.row() + 1);
        }
    });
}

int MovieListView::Count() const {
    return rows_->rowCount();
}

QString MovieListView::ItemText(int position) const {
    return IndexAt(position).data().toString();
}

QString MovieListView::RatingText(int position) const {
    return IndexAt(position).siblingAtColumn(1).data().toString();
}

bool MovieListView::IsSelected(int position) const {
    const QModelIndex index = IndexAt(position);
    return index.isValid() && selectionModel()->isSelected(index);
}

void MovieListView::Select(int position) {
    if (const QModelIndex index = IndexAt(position); index.isValid()) {
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void MovieListView::EnsureVisible(int position) {
    if (const QModelIndex index = IndexAt(position); index.isValid()) {
        scrollTo(index);
    }
}

QRect MovieListView::ItemRect(int position) const {
    const QModelIndex index = IndexAt(position);
    return index.isValid() ? visualRect(index) | visualRect(index.siblingAtColumn(1)) : QRect();
}

int MovieListView::SelectedPosition() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

int MovieListView::ColumnWidthTwips(int column) const {
    return ScreenScale::Of(*this).XToTwips(header()->sectionSize(column));
}

void MovieListView::SetColumnWidthTwips(int column, int twips) {
    header()->resizeSection(column, ScreenScale::Of(*this).XToPixels(twips));
}

void MovieListView::SetFontName(const QString& name) {
    QFont changed = font();
    changed.setFamilies(QStringList{name});
    changed.setStyleHint(StyleHintFor(name));
    changed.setBold(true);
    setFont(changed);
}

void MovieListView::SetFontSize(int points) {
    QFont changed = font();
    changed.setPointSize(points);
    changed.setBold(true);
    setFont(changed);
}

void MovieListView::SetBackgroundPicture(const QPixmap& picture) {
    background_ = picture;
    viewport()->update();
}

void MovieListView::ClearBackgroundPicture() {
    background_ = QPixmap();
    viewport()->update();
}

void MovieListView::SetForeColor(int bgr) {
    foreColor_ = bgr & 0xFFFFFF;
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, ColorFromBgr(foreColor_));
    }
    setPalette(colours);
    // The items' fixed colour keeps the white under it; the poster is drawn over that white.
    fixedColours_->SetSheet(
        FixedColourSheet(u"QTreeView"_s, Qt::white, ColorFromBgr(foreColor_), QColor(0, 0, 128)));
}

void MovieListView::paintEvent(QPaintEvent* event) {
    if (!background_.isNull()) {
        // The picture's corner is the list's own corner: the header and the frame lie over it.
        QPainter painter(viewport());
        painter.drawPixmap(-viewport()->pos(), background_);
    }
    QTreeView::paintEvent(event);
}

void MovieListView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling moves the drawn pixels; the poster stays where it is.
    if (!background_.isNull()) {
        viewport()->update();
    }
}

void MovieListView::keyPressEvent(QKeyEvent* event) {
    int keyCode = VirtualKeyCodeOf(event->key());
    emit KeyDown(keyCode, event->modifiers());
    if (keyCode != kKeyConsumed) {
        const int before = SelectedPosition();
        QTreeView::keyPressEvent(event);
        const int after = SelectedPosition();
        if (after != 0 && after != before) {
            emit ItemClick(after);
        }
    }
    // Keys stay with the list, as they would with the list's own control.
    event->accept();
}

void MovieListView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    if (!event->commitString().isEmpty()) {
        emit InputMethodText(event->commitString());
    }
}

void MovieListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // The view takes input-method text only for an editable current item; the list takes it for
    // finding by typing.
    setAttribute(Qt::WA_InputMethodEnabled);
}

void MovieListView::keyboardSearch(const QString& /*search*/) {}

void MovieListView::mouseDoubleClickEvent(QMouseEvent* event) {
    inDoubleClick_ = true;
    QTreeView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void MovieListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    inDoubleClick_ = false;
}

const FoldedItemTexts& MovieListView::FoldedTexts() const {
    FoldNewItems();
    return folded_;
}

void MovieListView::FoldNewItems() const {
    const int first = folded_.Count();
    const int count = Count() - first;
    if (count <= 0) {
        return;
    }
    qsizetype units = 0;
    for (int index = first; index < first + count; ++index) {
        units += library_.At(index).itemText.size();
    }
    folded_.Reserve(first + count, folded_.UnitCount() + units);
    for (int index = first; index < first + count; ++index) {
        // The texts lie apart in memory: each is fetched while those before it are folded.
        if (index + kTextsFetchedAhead < first + count) {
            Prefetch(library_.At(index + kTextsFetchedAhead).itemText.constData());
        }
        folded_.Append(library_.At(index).itemText);
    }
}

void MovieListView::AddItemsFor(int count) {
    rows_->RowsAppended(count);
    QueueFold();
}

void MovieListView::QueueFold() {
    // Folding the texts of many items takes a while (about 25 ms for 100,000): it waits for the
    // next turn of the event loop, after what start-up shows is drawn, unless a typed letter
    // needs them first.
    if (!foldQueued_) {
        foldQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            foldQueued_ = false;
            FoldNewItems();
        });
    }
}

void MovieListView::UpdateItemFor(int index) {
    if (IndexAt(index + 1).isValid()) {
        if (index < folded_.Count()) {
            folded_.Set(index, library_.At(index).itemText);
        }
        rows_->RowChanged(index);
    }
}

void MovieListView::RemoveAllItems() {
    rows_->AllRowsRemoved();
    folded_.Clear();  // a few blocks: freed at once
}

QModelIndex MovieListView::IndexAt(int position) const {
    return position >= 1 && position <= Count() ? rows_->index(position - 1, 0) : QModelIndex();
}

}  // namespace flickshelf
