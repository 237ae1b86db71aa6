#include "lookup/tmdb/CollectionName.h"

#include <QRegularExpression>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// An extension: a final dot and two to four letters or digits, at least one of them a letter
// (so the year of "The.Matrix.Reloaded.2003" stays).
const QRegularExpression kExtension(u"\\.(?=[A-Za-z0-9]*[A-Za-z])[A-Za-z0-9]{2,4}$"_s);

// A year standing on its own, not part of a word or a longer number ("Se7en", "1080p").
const QRegularExpression kYear(
    u"(?<![\\p{L}\\p{N}])(18[89][0-9]|19[0-9]{2}|20[0-9]{2})"
    u"(?![\\p{L}\\p{N}])"_s);

// Where a name without a year stops: the first technical release tag or part marker. Language
// and edition words are left alone here, since titles hold them too ("The French Connection").
const QRegularExpression kReleaseTag(
    u"(?<![\\p{L}\\p{N}])(?:[0-9]{3,4}[pi]|4k|uhd|blu-?ray|[bh]drip|brrip|dvdrip|dvdscr|"
    u"web-?dl|webrip|hdtv|x26[45]|h\\.?26[45]|hevc|xvid|divx|remastered|unrated|repack|"
    u"(?:cd|dvd|disc|disk|part|pt)\\s?[0-9]{1,2})(?![\\p{L}\\p{N}])"_s,
    QRegularExpression::CaseInsensitiveOption);

// Blanks, brackets and dashes that are left around a title once the year or a tag is cut off.
const QRegularExpression kLooseEnds(u"^[\\s\\-(\\[{,]+|[\\s\\-(\\[{,]+$"_s);
const QRegularExpression kBlankRun(u"\\s+"_s);

QString Tidied(QString title) {
    title.replace(kBlankRun, u" "_s);
    title.remove(kLooseEnds);
    return title;
}

}  // namespace

TitleAndYear TitleAndYearOfName(const QString& name) {
    QString text = name.trimmed();
    text.remove(kExtension);
    text.replace(u'.', u' ');
    text.replace(u'_', u' ');

    QList<QRegularExpressionMatch> years;
    for (QRegularExpressionMatchIterator it = kYear.globalMatch(text); it.hasNext();) {
        years.append(it.next());
    }
    // The last year first.
    for (qsizetype k = years.size() - 1; k >= 0; --k) {
        const QString title = Tidied(text.left(years[k].capturedStart()));
        if (!title.isEmpty()) {
            return {title, years[k].captured().toInt()};
        }
    }
    if (const QRegularExpressionMatch tag = kReleaseTag.match(text); tag.hasMatch()) {
        if (const QString title = Tidied(text.left(tag.capturedStart())); !title.isEmpty()) {
            return {title, std::nullopt};
        }
    }
    return {Tidied(text), std::nullopt};
}

}  // namespace flickshelf
