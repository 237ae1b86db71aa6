#include "lookup/imdb/SearchAddress.h"

#include "store/GlobalSettings.h"

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

// The two outside services, each one fixed text; every address form is built around them.
const QString kSearchEngineHost = u"www.google.com"_s;
const QString kMovieDatabaseDomain = u"imdb.com"_s;

const QString kTitlePath = u"/title/"_s;
const QString kTitlePagePrefix = u"http://www."_s;
const QString kSearchQueryTail =
    u"+imdb&ie=utf-8&oe=utf-8&aq=t&rls=org.mozilla:en-US:official&client=firefox-a"_s;

}  // namespace

QString SearchTitleOf(const QString& itemText) {
    return SearchTitleOf(itemText, DefaultMovieFileSuffixes());
}

QString SearchTitleOf(const QString& itemText, const QStringList& movieSuffixes) {
    qsizetype cut = 0;
    for (const QString& suffix : movieSuffixes) {
        if (suffix.size() > cut && itemText.endsWith(suffix, Qt::CaseInsensitive)) {
            cut = suffix.size();
        }
    }
    return itemText.chopped(cut);
}

QString SearchQueryOf(const QString& searchTitle) {
    QString query = searchTitle;
    return query.replace(u' ', u'+');
}

QString SearchAddressOf(const QString& searchTitle) {
    return u"http://"_s + kSearchEngineHost + u"/search?q="_s + SearchQueryOf(searchTitle) +
           kSearchQueryTail;
}

std::optional<QString> FindTitlePageAddress(const QString& searchResult) {
    const qsizetype linkStart = searchResult.indexOf(kMovieDatabaseDomain + kTitlePath);
    if (linkStart < 0) {
        return std::nullopt;
    }
    const qsizetype quote = searchResult.indexOf(u'"', linkStart + 1);
    if (quote < 0) {
        // An unclosed link has no known end: guessing one could fetch an unrelated page.
        return std::nullopt;
    }
    QString address = kTitlePagePrefix + searchResult.mid(linkStart, quote - linkStart);
    if (!address.endsWith(u'/')) {
        // The link always holds "/title/", so there is a "/" to cut back to.
        address.truncate(address.lastIndexOf(u'/') + 1);
    }
    if (!IsSafeRequestAddress(address)) {
        return std::nullopt;
    }
    return address;
}

bool IsSafeRequestAddress(const QString& address) {
    if (address.isEmpty()) {
        return false;
    }
    for (const QChar character : address) {
        if (character.unicode() <= u' ' || character.unicode() == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace flickshelf
