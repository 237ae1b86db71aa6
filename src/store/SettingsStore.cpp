#include "store/SettingsStore.h"

#include <utility>

namespace flickshelf {

using namespace Qt::StringLiterals;

QString SettingsStore::RootKeyPath() {
    return u"Software\\VB and VBA Program Settings\\Reelnook"_s;
}

QString SettingsStore::MovieKeyPath(const QString& movieKey) {
    // Appended unescaped. A file name holds no "\" on Windows; where one may (Linux), the record
    // lies in a deeper key, the same one for every read and write of that movie.
    const QString root = RootKeyPath();
    QString path;
    path.reserve(root.size() + 1 + movieKey.size());  // one allocation for each read
    path.append(root).append(u'\\').append(movieKey);
    return path;
}

QString SettingsStore::ReadSetting(const QString& name) const {
    return backend_.RegistryReadString(RootKeyPath(), name);
}

std::optional<QByteArray> SettingsStore::ReadSettingUtf8(const QString& name) const {
    return backend_.RegistryReadUtf8(RootKeyPath(), name);
}

void SettingsStore::WriteSetting(const QString& name, const QString& text) {
    backend_.RegistryWriteString(RootKeyPath(), name, text);
}

void SettingsStore::WriteJoinedSetting(const QString& name, const QList<QStringView>& entries) {
    backend_.RegistryWriteJoinedList(RootKeyPath(), name, entries);
}

QString SettingsStore::ReadMovieValue(const QString& name, const QString& movieKey) const {
    const QString keyPath = MovieKeyPath(movieKey);
    if (!held_.isEmpty()) {
        // Paths and names match as the store matches them: without regard to letter case.
        const QString foldedKeyPath = keyPath.toCaseFolded();
        const QString foldedName = name.toCaseFolded();
        // The last write of a value is the one a read finds.
        for (qsizetype at = held_.size(); at-- > 0;) {
            const HeldValue& value = held_[at];
            if (value.foldedKeyPath == foldedKeyPath && value.foldedName == foldedName) {
                return value.text.left(value.text.indexOf(QChar(0)));  // as the store reads it
            }
        }
    }
    return backend_.RegistryReadString(keyPath, name);
}

QStringList SettingsStore::ReadMovieValues(const QList<QStringView>& movieKeys,
                                           const QStringList& names) const {
    if (!held_.isEmpty()) {
        // Held values are found by the keyed reads.
        const KeyValueBatch batch = Batch();
        QStringList values;
        values.reserve(movieKeys.size() * names.size());
        for (const QStringView movieKey : movieKeys) {
            const QString key = movieKey.toString();
            for (const QString& name : names) {
                values.append(ReadMovieValue(name, key));
            }
        }
        return values;
    }
    return backend_.RegistryReadStrings(RootKeyPath(), movieKeys, names);
}

bool SettingsStore::ReadMovieValuesInto(const KeyValueStore::SubKeyNames& movieKeys,
                                        const QStringList& names,
                                        const KeyValueStore::StringSink& take) const {
    if (!held_.isEmpty()) {
        HandOverEach(ReadMovieValues(movieKeys(), names), names.size(), take);
        return true;
    }
    return backend_.RegistryReadStringsInto(RootKeyPath(), movieKeys, names, take);
}

void SettingsStore::WriteMovieValue(const QString& name, const QString& movieKey,
                                    const QString& text) {
    QString keyPath = MovieKeyPath(movieKey);
    if (holdDepth_ > 0) {
        QString foldedKeyPath = keyPath.toCaseFolded();
        held_.append(
            {std::move(keyPath), name, text, std::move(foldedKeyPath), name.toCaseFolded()});
        return;
    }
    backend_.RegistryWriteString(keyPath, name, text);
}

HeldMovieWrites SettingsStore::HoldMovieWrites() {
    return HeldMovieWrites(*this);
}

void SettingsStore::StoreHeldValues() {
    if (held_.isEmpty()) {
        return;
    }
    const QList<HeldValue> values = std::exchange(held_, {});
    const KeyValueBatch batch(backend_);
    for (const HeldValue& value : values) {
        backend_.RegistryWriteString(value.keyPath, value.name, value.text);
    }
}

}  // namespace flickshelf
