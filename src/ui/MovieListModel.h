#pragma once

#include "model/MovieLibrary.h"

#include <QAbstractTableModel>

namespace flickshelf {

// The rows of the movie list: one for each library entry, in library order, with the columns
// "Title" and "Rat". A row shows its entry's texts where they are and holds nothing of its own,
// so appending 100,000 rows costs no memory for each. The list tells it of the library's changes.
class MovieListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit MovieListModel(const MovieLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // `count` entries were appended to the library.
    void RowsAppended(int count);
    // The texts of the entry at `index` changed.
    void RowChanged(int index);
    // The library was emptied.
    void AllRowsRemoved();

private:
    const MovieLibrary& library_;
    int rows_ = 0;
};

}  // namespace flickshelf
