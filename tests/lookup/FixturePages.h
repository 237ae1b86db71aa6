#pragma once

#include <QFile>
#include <QString>

#include "platform/EventPump.h"

namespace flickshelf::test {

// A page of tests/fixtures/, one character per byte as the fetcher delivers it; empty when the
// file cannot be read.
inline QString LoadFixturePage(const QString& name) {
    QFile file(QStringLiteral(FLICKSHELF_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll());
}

// Counts how often an extractor lets pending window events run.
struct PumpCounter {
    int count = 0;
    EventPump pump() {
        return [this] { ++count; };
    }
};

}  // namespace flickshelf::test
