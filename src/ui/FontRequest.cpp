/*
 * Builds a QFont from a family name, size and weight, with a style hint for systems that lack the
 * family. Names are compared without regard to case, and any family not recognised here counts as
 * sans-serif.
 */
#include "ui/FontRequest.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kTimesNewRoman = u"Times New Roman"_s;

}  // namespace

QFont::StyleHint StyleHintFor(const QString& family) {
    if (family.compare(kCourierNewFamily, Qt::CaseInsensitive) == 0) {
        return QFont::Monospace;
    }
    if (family.compare(kTimesNewRoman, Qt::CaseInsensitive) == 0) {
        return QFont::Serif;
    }
    return QFont::SansSerif;
}

QFont RequestFont(const QString& family, qreal pointSize, bool bold) {
    QFont font;
    font.setFamilies(QStringList{family});
    font.setStyleHint(StyleHintFor(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace flickshelf
