#pragma once

#include "store/KeyValueStore.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace flickshelf::test {

// A KeyValueStore in memory with the store's matching rules, for tests that need a store but do
// not test one. Counts reads so tests can tell what a path of the program read.
class InMemoryKeyValueStore final : public KeyValueStore {
public:
    QString RegistryReadString(const QString& keyPath, const QString& valueName) override;
    void RegistryWriteString(const QString& keyPath, const QString& valueName,
                             const QString& text) override;

    bool HasKey(const QString& keyPath) const;
    // How often a value of this name was read since the last ResetCounts.
    int ReadCount(const QString& valueName) const { return reads_.value(valueName.toCaseFolded()); }
    int TotalReads() const;
    int TotalWrites() const { return writes_; }
    void ResetCounts();
    // From now on every write fails as on a full disk in `place`; an empty place ends that.
    void FailWritesIn(const QString& place) { failingPlace_ = place; }

private:
    static QString Fold(const QString& text) { return text.toCaseFolded(); }

    QHash<QString, QHash<QString, QString>> keys_;  // folded key path -> folded name -> text
    QHash<QString, int> reads_;
    int writes_ = 0;
    QString failingPlace_;
};

}  // namespace flickshelf::test
