/*
 * Collects log messages in one static list, because a Qt message handler is a plain function
 * without an object. Captures therefore must not overlap: each new one empties the list.
 */
#include "LogCapture.h"

#include <QLoggingCategory>

namespace flickshelf::test {
namespace {

using namespace Qt::StringLiterals;

QStringList& Captured() {
    static QStringList messages;
    return messages;
}

// Messages of other categories are dropped, not passed to the previous handler.
void Record(QtMsgType, const QMessageLogContext& context, const QString& text) {
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    if (category.startsWith(u"flickshelf."_s)) {
        Captured() << category + u": "_s + text;
    }
}

}  // namespace

LogCapture::LogCapture(const QString& rules) {
    Captured().clear();
    QLoggingCategory::setFilterRules(rules);
    previous_ = qInstallMessageHandler(Record);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules({});
}

const QStringList& LogCapture::Messages() {
    return Captured();
}

}  // namespace flickshelf::test
