/*
 * Builds the caption for one step of a batch, including the rounded percentage it ends with.
 */
#include "library/BatchProgress.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kCaptionStart = u"Flickshelf - Grabbing movie information... ("_s;

}  // namespace

int RoundHalfEvenPercent(int turn, int count) {
    if (count <= 0) {
        return 0;
    }
    const qint64 scaled = qint64{100} * turn;
    const qint64 whole = scaled / count;
    const qint64 twiceRest = 2 * (scaled % count);
    // For 23 of 40, 2300 / 40 gives 57 with a rest of 20; doubled, the rest equals 40, and the odd
    // 57 goes up to 58.
    if (twiceRest > count || (twiceRest == count && whole % 2 != 0)) {
        return static_cast<int>(whole + 1);
    }
    return static_cast<int>(whole);
}

QString BatchCaption(int turn, int count) {
    return kCaptionStart + QString::number(turn) + u'/' + QString::number(count) + u") "_s +
           QString::number(RoundHalfEvenPercent(turn, count)) + u'%';
}

}  // namespace flickshelf
