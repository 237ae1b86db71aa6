#pragma once

// Pages assembled from the extractors' markers, pieces of them and filler, for differential
// tests and fuzz targets: random texts of this kind hit the markers' edge cases far more often
// than random characters do.

#include <cstddef>
#include <cstdint>
#include <random>

#include <QString>
#include <QStringList>

namespace flickshelf::generated {

using namespace Qt::StringLiterals;

inline QStringList EntityPieces() {
    return {u"&#xE9;"_s, u"&#xE1;"_s, u"&#xF3;"_s, u"&#xED;"_s, u"&#xE7;"_s, u"&#xF6;"_s,
            u"&#xF1;"_s, u"&#xEB;"_s, u"&#x26;"_s, u"&#x27;"_s, u"&#xE8;"_s, u"&#133;"_s,
            u"&#39;"_s,  u"&#xF4;"_s, u"&#xB7;"_s, u"&#xE5;"_s, u"&#xE4;"_s, u"&#xFB;"_s,
            u"&#xFC;"_s, u"&#xD4;"_s, u"&quot;"_s, u"&#x22;"_s, u"&"_s,      u"#"_s,
            u"x"_s,      u"26;"_s,    u"E9;"_s,    u"e9;"_s,    u"quot;"_s,  u"#39;"_s,
            u";"_s,      u"&amp;"_s,  u"a"_s,      u" "_s};
}

inline QStringList TitlePagePieces() {
    return {u"<title>"_s,
            u"</title>"_s,
            u"var __vrtg = '"_s,
            u"7.8/10"_s,
            u"description\" content=\""_s,
            u"Visit IMDb"_s,
            u"class=\"nm\""_s,
            u"';\">"_s,
            u"</a>"_s,
            u"/\">"_s,
            u"class=\"char\">"_s,
            u"<"_s,
            u">"_s,
            u"\""_s,
            u"more"_s,
            u"<a name=\"poster\""_s,
            u"src=\""_s,
            u"Ann Example"_s,
            u"A Name Of Exactly Thirty Chars"_s,
            u"x"_s,
            u" "_s,
            u"<td class=\"char\"><a href=\"/ch/\">"_s,
            u"<a href=\"/name/nm1/\" onclick=\"(new Image()).src='/rg/n';\">"_s,
            u"<a href=\"/character/ch1/\">Guard</a>"_s,
            u"<td class=\"char\">Himself</td>"_s,
            u"</td></tr>\n"_s};
}

inline QStringList PlotPagePieces() {
    return {u"<p class=\"plotpar\">"_s,
            u"<hr"_s,
            u"<a href="_s,
            u"</a>"_s,
            u"<a hr"_s,
            u"ef="_s,
            u"<a"_s,
            u" href="_s,
            u"a href="_s,
            u"<a href"_s,
            u"="_s,
            u"<a h"_s,
            u"ref="_s,
            u"<a href=\"/x\">x</a>"_s,
            u"<i>"_s,
            u"</i>"_s,
            u"</p>"_s,
            u"</"_s,
            u"p>"_s,
            u"Written by"_s,
            u"Writ"_s,
            u"ten by"_s,
            u"\n"_s,
            u"\n\n\n\n\n"_s,
            u"<"_s,
            u"a"_s,
            u" "_s};
}

inline QStringList ReviewPagePieces() {
    return {u":-</small><br>"_s,
            u"<b>"_s,
            u"</b>"_s,
            u"<p>"_s,
            u"</p>"_s,
            u"<br>"_s,
            u"<p><b>*** This comment may contain spoilers ***</b></p>"_s,
            u"<p><b>*** This comment"_s,
            u" may contain spoilers ***</b></p>"_s,
            u":-</small>"_s,
            u"<"_s,
            u"b>"_s,
            u"r>"_s,
            u"Great"_s,
            u"\n"_s,
            u" "_s};
}

// A page of up to `maxPieces` pieces drawn at random.
inline QString RandomPage(std::mt19937& random, const QStringList& pieces, int maxPieces) {
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    QString page;
    for (int n = count(random); n > 0; --n) {
        page += pieces[piece(random)];
    }
    return page;
}

// A page from fuzzer bytes: after a first byte below 128 the bytes are Latin-1 characters;
// otherwise each byte picks a piece, or stands for itself when it lies beyond the pieces.
inline QString PageFromBytes(const std::uint8_t* data, std::size_t size,
                             const QStringList& pieces) {
    if (size == 0) {
        return {};
    }
    if (data[0] < 128) {
        return QString::fromLatin1(reinterpret_cast<const char*>(data + 1),
                                   static_cast<qsizetype>(size - 1));
    }
    QString page;
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<qsizetype>(data[i]);
        if (byte < pieces.size()) {
            page += pieces[byte];
        } else {
            page += QChar::fromLatin1(static_cast<char>(data[i]));
        }
    }
    return page;
}

}  // namespace flickshelf::generated
