#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace flickshelf::test {

// The messages of the program's own logging categories ("flickshelf.*") while it lives, with
// the given filter rules in force; without rules the categories keep their defaults.
class LogCapture {
public:
    explicit LogCapture(const QString& rules = {});
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "<category>: <text>" for every message so far.
    static const QStringList& Messages();

private:
    QtMessageHandler previous_;
};

}  // namespace flickshelf::test
