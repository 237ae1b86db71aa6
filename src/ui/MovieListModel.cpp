#include "ui/MovieListModel.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kColumns = 2;
const QString kColumnTitles[kColumns] = {u"Title"_s, u"Rat"_s};
// What an item of a plain item list allows; the list neither edits nor drags them.
constexpr Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                                    Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                                    Qt::ItemIsDropEnabled;

bool IsTextRole(int role) {
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

}  // namespace

MovieListModel::MovieListModel(const MovieLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), library_(library), rows_(library.Count()) {}

int MovieListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MovieListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MovieListModel::data(const QModelIndex& index, int role) const {
    // A row being taken out after CLEAR may be asked once more; its entry is gone then.
    if (!IsTextRole(role) || !index.isValid() || index.row() >= library_.Count()) {
        return {};
    }
    const MovieEntry& entry = library_.At(index.row());
    return index.column() == 0 ? entry.itemText : entry.subItems.value(0);
}

QVariant MovieListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !IsTextRole(role) || section < 0 || section >= kColumns) {
        return {};
    }
    return kColumnTitles[section];
}

Qt::ItemFlags MovieListModel::flags(const QModelIndex& /*index*/) const {
    return kRowFlags;
}

void MovieListModel::RowsAppended(int count) {
    if (count <= 0) {
        return;
    }
    // One insertion for all of them: the view lays out its rows once.
    beginInsertRows({}, rows_, rows_ + count - 1);
    rows_ += count;
    endInsertRows();
}

void MovieListModel::RowChanged(int index) {
    if (index >= 0 && index < rows_) {
        emit dataChanged(this->index(index, 0), this->index(index, kColumns - 1));
    }
}

void MovieListModel::AllRowsRemoved() {
    if (rows_ == 0) {
        return;
    }
    beginRemoveRows({}, 0, rows_ - 1);
    rows_ = 0;
    endRemoveRows();
}

}  // namespace flickshelf
