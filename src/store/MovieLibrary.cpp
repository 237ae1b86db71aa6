/*
 * Keeps the movies in order of arrival, beside a count of entries for each MovieKey. Every change
 * is made first and signalled after, so a slot already finds the new state.
 */
#include "store/MovieLibrary.h"

#include "platform/PathSeparator.h"

namespace flickshelf {

QString MovieKeyOf(const QString& filePath) {
    // With no separator lastIndexOf gives -1, so the cut starts at 0 and the whole path is the
    // key.
    return filePath.mid(filePath.lastIndexOf(kPathSeparator) + 1);
}

void MovieLibrary::Append(const QString& filePath, const QString& itemText) {
    Append(MovieEntry{filePath, itemText, {}, {}});
}

void MovieLibrary::Append(MovieEntry entry) {
    // Counted before the move below empties the entry's path; files of one name in different
    // folders share a key.
    ++movieKeys_[MovieKeyOf(entry.filePath)];
    entries_.push_back(std::move(entry));
    emit EntryAppended(Count() - 1);
}

void MovieLibrary::Clear() {
    entries_.clear();
    movieKeys_.clear();
    emit Cleared();
}

void MovieLibrary::SetItemText(int index, const QString& text) {
    // A negative index becomes a huge size_t, so at() throws for it as for one past the end.
    entries_.at(static_cast<size_t>(index)).itemText = text;
    emit ItemChanged(index);
}

void MovieLibrary::AddSubItem(int index, const QString& text) {
    entries_.at(static_cast<size_t>(index)).subItems.append(text);
    emit ItemChanged(index);
}

QStringList MovieLibrary::FilePaths() const {
    QStringList paths;
    paths.reserve(Count());
    for (const MovieEntry& entry : entries_) {
        paths.append(entry.filePath);
    }
    return paths;
}

QStringList MovieLibrary::ItemTexts() const {
    QStringList texts;
    texts.reserve(Count());
    for (const MovieEntry& entry : entries_) {
        texts.append(entry.itemText);
    }
    return texts;
}

}  // namespace flickshelf
