#include "store/SettingsStore.h"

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

void SettingsStore::WriteSetting(const QString& name, const QString& text) {
    backend_.RegistryWriteString(RootKeyPath(), name, text);
}

QString SettingsStore::ReadMovieValue(const QString& name, const QString& movieKey) const {
    return backend_.RegistryReadString(MovieKeyPath(movieKey), name);
}

void SettingsStore::WriteMovieValue(const QString& name, const QString& movieKey,
                                    const QString& text) {
    backend_.RegistryWriteString(MovieKeyPath(movieKey), name, text);
}

}  // namespace flickshelf
