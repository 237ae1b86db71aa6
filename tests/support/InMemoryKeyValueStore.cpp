/*
 * Keeps values in nested hashes under case-folded key paths and names, so lookups ignore case, and
 * counts reads and writes on the way.
 */
#include "InMemoryKeyValueStore.h"

namespace flickshelf::test {

QString InMemoryKeyValueStore::RegistryReadString(const QString& keyPath,
                                                  const QString& valueName) {
    // Counted by value name alone, whatever the key and even when nothing is found.
    ++reads_[Fold(valueName)];
    const auto key = keys_.constFind(Fold(keyPath));
    if (key == keys_.constEnd()) {
        return {};
    }
    const QString text = key->value(Fold(valueName));
    // Text is stored whole but read only up to its first NUL.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

void InMemoryKeyValueStore::RegistryWriteString(const QString& keyPath, const QString& valueName,
                                                const QString& text) {
    // Failed writes count too, and leave the old value in place.
    ++writes_;
    if (!failingPlace_.isEmpty()) {
        ReportWriteFailure(failingPlace_);
        return;
    }
    keys_[Fold(keyPath)][Fold(valueName)] = text;
}

bool InMemoryKeyValueStore::HasKey(const QString& keyPath) const {
    return keys_.contains(Fold(keyPath));
}

int InMemoryKeyValueStore::TotalReads() const {
    int total = 0;
    for (int count : reads_) {
        total += count;
    }
    return total;
}

void InMemoryKeyValueStore::ResetCounts() {
    reads_.clear();
    writes_ = 0;
}

}  // namespace flickshelf::test
