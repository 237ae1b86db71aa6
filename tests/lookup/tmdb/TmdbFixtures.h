#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QString>

#include <ostream>

namespace flickshelf::test {

// One of the API answers written for the tests (tests/fixtures/tmdb/).
inline QByteArray TmdbFixture(const QString& name) {
    QFile file(QStringLiteral(FLICKSHELF_TMDB_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the fixture %s", qPrintable(file.fileName()));
    }
    return file.readAll();
}

inline QJsonDocument TmdbFixtureJson(const QString& name) {
    return QJsonDocument::fromJson(TmdbFixture(name));
}

// An environment holding only the given variables.
inline auto VariablesOnly(QHash<QString, QString> variables = {}) {
    return
        [variables = std::move(variables)](const QString& name) { return variables.value(name); };
}

}  // namespace flickshelf::test

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
