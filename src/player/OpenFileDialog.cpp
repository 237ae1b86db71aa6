/*
 * Turns a "|"-separated filter text into pairs and hands them to the platform's file dialog.
 */
#include "player/OpenFileDialog.h"

namespace flickshelf {
namespace {

constexpr QChar kFilterSeparator = u'|';

}  // namespace

QStringList FilterPairsFromText(const QString& filterText) {
    QString closed = filterText;
    // "A|*.a" becomes "A|*.a|" and splits into "A", "*.a" and an empty entry, giving one pair. "A"
    // alone splits into "A" and an empty pattern, which ends the loop with no pair.
    if (!closed.endsWith(kFilterSeparator)) {
        closed += kFilterSeparator;
    }
    const QStringList entries = closed.split(kFilterSeparator);
    QStringList pairs;
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
        if (entries[i].isEmpty() || entries[i + 1].isEmpty()) {
            break;
        }
        pairs << entries[i] << entries[i + 1];
    }
    return pairs;
}

QString ShowOpenFileDialog(Dialogs& dialogs, const QString& filterText, const QString& title,
                           const QString& initialFolder) {
    return dialogs.OpenFile(title, FilterPairsFromText(filterText), initialFolder);
}

}  // namespace flickshelf
