#pragma once

#include "net/PageFetcher.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <ostream>

namespace flickshelf::test {

// An environment holding only the given variables, so the machine's own proxy settings never
// reach a test.
inline EnvironmentLookup FakeEnvironment(QHash<QString, QString> variables = {}) {
    return
        [variables = std::move(variables)](const QString& name) { return variables.value(name); };
}

// Fetcher options with a short time limit and no proxy variables.
inline PageFetcherOptions QuickOptions(
    std::chrono::milliseconds timeLimit = std::chrono::seconds(5),
    QHash<QString, QString> variables = {}) {
    return {timeLimit, FakeEnvironment(std::move(variables))};
}

}  // namespace flickshelf::test

// Failures show texts with CR and LF spelt out.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (const QChar c : text) {
        if (c == u'\r') {
            *out << "\\r";
        } else if (c == u'\n') {
            *out << "\\n";
        } else if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            *out << "\\u" << std::hex << static_cast<int>(c.unicode()) << std::dec;
        } else {
            *out << static_cast<char>(c.unicode());
        }
    }
    *out << '"';
}
