#pragma once

#include "store/KeyValueStore.h"

#include <QList>
#include <QString>

namespace flickshelf {

class HeldMovieWrites;

// The program's settings and movie records over a KeyValueStore: global values in the root key,
// one sub-key per MovieKey. Caches nothing; holds only the movie values of a HeldMovieWrites.
class SettingsStore {
public:
    explicit SettingsStore(KeyValueStore& backend) : backend_(backend) {}
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString ReadSetting(const QString& name) const;
    // The UTF-8 of ReadSetting's text when the backend holds it as valid UTF-8; nothing otherwise
    // (see KeyValueStore::RegistryReadUtf8).
    std::optional<QByteArray> ReadSettingUtf8(const QString& name) const;
    void WriteSetting(const QString& name, const QString& text);
    // Writes the joined list of `entries` (store/JoinedList.h), as WriteSetting of the joined
    // text would, without making that text where the backend can.
    void WriteJoinedSetting(const QString& name, const QList<QStringView>& entries);
    QString ReadMovieValue(const QString& name, const QString& movieKey) const;
    void WriteMovieValue(const QString& name, const QString& movieKey, const QString& text);
    // The values `names` of every movie of `movieKeys`, as ReadMovieValue reads each: those of
    // movieKeys[i] at i * names.size() on, in the order of `names`. Read in one pass where the
    // backend can.
    QStringList ReadMovieValues(const QList<QStringView>& movieKeys,
                                const QStringList& names) const;

    // ReadMovieValues, handing each value to `take` as it is read, in no set order; values that
    // read as the empty text may be left out (see KeyValueStore::RegistryReadStringsInto). False
    // when the read failed part way: what was handed over is then to be dropped.
    bool ReadMovieValuesInto(const KeyValueStore::SubKeyNames& movieKeys, const QStringList& names,
                             const KeyValueStore::StringSink& take) const;

    // Groups the calls made while the returned object lives (see KeyValueStore::BeginBatch).
    [[nodiscard]] KeyValueBatch Batch() const { return KeyValueBatch(backend_); }

    // While the returned object lives, movie values written are held in memory (reads see them)
    // and then stored together in one batch: a movie's record reaches the disk whole, with one
    // flush, or not at all when the program ends before. Settings are written at once as always,
    // so what the window saves on its way out never waits for a movie. Holds do not nest: an
    // inner one holds nothing of its own.
    [[nodiscard]] HeldMovieWrites HoldMovieWrites();

    // See KeyValueStore::MakeReadIndexes.
    void MakeReadIndexes() { backend_.MakeReadIndexes(); }

    // Who hears of writes that did not reach the store (see KeyValueStore).
    void SetWriteFailureHandler(KeyValueStore::WriteFailureHandler handler) {
        backend_.SetWriteFailureHandler(std::move(handler));
    }

    // The root key path of the layout; movie records lie one level below it.
    static QString RootKeyPath();
    static QString MovieKeyPath(const QString& movieKey);

private:
    friend class HeldMovieWrites;
    struct HeldValue {
        QString keyPath;
        QString name;
        QString text;
        QString foldedKeyPath;
        QString foldedName;
    };
    // Stores the held values in the order written, in one batch, and holds no more.
    void StoreHeldValues();

    KeyValueStore& backend_;
    int holdDepth_ = 0;
    QList<HeldValue> held_;
};

// Holds a SettingsStore's movie writes while it lives (see SettingsStore::HoldMovieWrites).
class HeldMovieWrites {
public:
    explicit HeldMovieWrites(SettingsStore& store) : store_(store) { ++store_.holdDepth_; }
    ~HeldMovieWrites() {
        if (--store_.holdDepth_ == 0) {
            store_.StoreHeldValues();
        }
    }
    HeldMovieWrites(const HeldMovieWrites&) = delete;
    HeldMovieWrites& operator=(const HeldMovieWrites&) = delete;

private:
    SettingsStore& store_;
};

}  // namespace flickshelf
