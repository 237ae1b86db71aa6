#pragma once

// Direct, slow forms of the page extractors, written step by step with positions counted from 1
// and 0 for "not found", for differential tests and fuzz targets. They rebuild texts and restart
// searches as the steps read; the production code reaches the same results in one pass.

#include <optional>

#include <QString>
#include <QStringList>

#include "lookup/imdb/TitlePageScraper.h"
#include "platform/EventPump.h"

namespace flickshelf::reference {

using namespace Qt::StringLiterals;

// The position of the first occurrence of x at or after position p (from 1), or 0.
inline qsizetype Find(const QString& text, const QString& x, qsizetype p) {
    if (p < 1) {
        p = 1;
    }
    if (p > text.size() + 1) {
        return 0;
    }
    return text.indexOf(x, p - 1) + 1;
}

// The k characters at position p (from 1), fewer when the text ends sooner.
inline QString Mid(const QString& text, qsizetype p, qsizetype k) {
    if (k <= 0 || p < 1 || p > text.size()) {
        return {};
    }
    return text.mid(p - 1, k);
}

// Every occurrence of x replaced, scanning on after each inserted replacement.
inline QString ReplaceEach(const QString& text, const QString& x, const QString& replacement) {
    QString result;
    qsizetype p = 1;
    while (const qsizetype k = Find(text, x, p)) {
        result += Mid(text, p, k - p) + replacement;
        p = k + x.size();
    }
    return result + Mid(text, p, text.size());
}

inline QString DecodeEntities(QString text) {
    const QStringList table = {
        u"&#xE9;"_s, u"\u00E9"_s, u"&#xE1;"_s, u"\u00E1"_s, u"&#xF3;"_s, u"\u00F3"_s, u"&#xED;"_s,
        u"\u00ED"_s, u"&#xE7;"_s, u"\u00E7"_s, u"&#xF6;"_s, u"\u00F6"_s, u"&#xF1;"_s, u"\u00F1"_s,
        u"&#xEB;"_s, u"\u00EB"_s, u"&#x26;"_s, u"&"_s,      u"&#x27;"_s, u"'"_s,      u"&#xE8;"_s,
        u"\u00E8"_s, u"&#133;"_s, u"..."_s,    u"&#39;"_s,  u"'"_s,      u"&#xF4;"_s, u"\u00F4"_s,
        u"&#xB7;"_s, u"\u00B7"_s, u"&#xE5;"_s, u"\u00E5"_s, u"&#xE4;"_s, u"\u00E4"_s, u"&#xFB;"_s,
        u"\u00FB"_s, u"&#xFC;"_s, u"\u00FC"_s, u"&#xD4;"_s, u"\u00D4"_s, u"&quot;"_s, u"\""_s,
        u"&#x22;"_s, u"\""_s,
    };
    for (qsizetype row = 0; row < table.size(); row += 2) {
        text = ReplaceEach(text, table[row], table[row + 1]);
    }
    return text;
}

inline FoundRecord ScrapeTitlePage(const QString& page, const EventPump& pump = {}) {
    const QString q = u"\""_s;
    FoundRecord fields;

    const qsizetype d = Find(page, u"<title>"_s, 1);
    const qsizetype e = Find(page, u"</title>"_s, d + 1);
    if (d != 0 && e != 0) {
        fields.title = Mid(page, d + 7, e - d - 7);
    }

    const qsizetype f = Find(page, u"var __vrtg = '"_s, 1);
    if (f != 0) {
        fields.rating = Mid(page, f + 14, 3);
    }

    const qsizetype l = Find(page, u"description"_s + q + u" content="_s + q, 1);
    const qsizetype m = Find(page, u"Visit IMDb"_s, l + 1);
    if (l != 0 && m != 0) {
        fields.synopsis = Mid(page, l + 22, m - l - 22);
    }

    // The cast, step by step. Where a step would search from the page's start again (a search
    // from position 0 + 1 after a marker was not found), the table ends instead: the steps would
    // visit the rows again without end.
    const QString nameTagEnd = u"';"_s + q + u">"_s;
    const qsizetype o = Find(page, u"class="_s + q + u"nm"_s + q, 1);
    if (o != 0) {
        QString cast;
        qsizetype t = Find(page, nameTagEnd, o + 1);
        while (t != 0) {
            Pump(pump);
            const qsizetype u = Find(page, u"</a>"_s, t + 1);
            if (u == 0) {
                break;
            }
            const QString name = Mid(page, t + 4, u - t - 4);
            if (name == u"more"_s) {
                break;
            }
            qsizetype v = Find(page, u"/"_s + q + u">"_s, u + 1);
            const qsizetype w = Find(page, u"class="_s + q + u"char"_s + q + u">"_s, u + 1);
            // "w less than v" holds for no w when v is 0; and a cell that is not there (w = 0)
            // cannot come first.
            if (Mid(page, w + 13, 1) != u"<"_s && w != 0 && v != 0 && w < v) {
                v = w + 10;
            }
            if (v == 0) {
                break;  // nothing is appended, and the next search would start at the page's start
            }
            const qsizetype b = Find(page, u"<"_s, v + 1);
            if (b == 0) {
                break;
            }
            QString line = name;
            while (line.size() < 30) {
                line += u'.';
            }
            if (name.size() >= 30) {
                line += u"..."_s;
            }
            cast += line + Mid(page, v + 3, b - v - 3) + u"\r\n"_s;
            const qsizetype p = Find(page, nameTagEnd, b + 1);
            if (p == 0) {
                break;
            }
            t = Find(page, nameTagEnd, p + 1);
        }
        fields.cast = cast;
    }

    const qsizetype t = Find(page, u"<a name="_s + q + u"poster"_s + q, 1);
    const qsizetype u = Find(page, u"src="_s + q, t + 1);
    if (t != 0 && u != 0) {
        const qsizetype k = Find(page, q, u + 6);
        if (k != 0) {
            fields.poster = FoundPoster{.kind = FoundPoster::Kind::WebAddress,
                                        .location = Mid(page, u + 5, k - u - 5)};
        }
    }
    return fields;
}

inline std::optional<QString> ScrapePlotSummary(const QString& page, const EventPump& pump = {}) {
    const QString marker = u"<p class=\"plotpar\">"_s;
    const qsizetype b = Find(page, marker, 1);
    const qsizetype c = Find(page, u"<hr"_s, b + 1);
    if (b == 0 || c == 0) {
        return std::nullopt;
    }
    QString x = Mid(page, b + 20, c - b - 21);  // nothing when the rule comes too soon
    for (const QString& removed : {marker, u"<i>"_s, u"</i>"_s, u"</p>"_s, u"Written by"_s}) {
        x = ReplaceEach(x, removed, QString());
    }
    while (const qsizetype k = Find(x, u"<a href="_s, 1)) {
        const qsizetype e = Find(x, u"</a>"_s, k + 1);
        if (e == 0) {
            break;  // an unclosed link stays
        }
        Pump(pump);
        x = Mid(x, 1, k - 1) + Mid(x, e + 4, x.size());
    }
    return ReplaceEach(x, u"\n\n\n\n\n"_s, u"\r\n\r\n"_s);
}

inline QString ScrapeUserReviews(const QString& page, const EventPump& pump = {}) {
    const QString marker = u":-</small><br>"_s;
    const QString text =
        ReplaceEach(page, u"<p><b>*** This comment may contain spoilers ***</b></p>"_s, QString());
    QString acc;
    qsizetype start = 1;
    qsizetype k = Find(text, marker, start);
    while (k != 0) {
        Pump(pump);
        const qsizetype g = Find(text, u"<b>"_s, k + 1);
        const qsizetype j = g == 0 ? 0 : Find(text, u"</b>"_s, g + 1);
        const qsizetype h = Find(text, u"<p>"_s, (g == 0 ? k : g) + 1);
        const qsizetype i = h == 0 ? 0 : Find(text, u"</p>"_s, h + 1);
        start = h == 0 ? k + 1 : h + 1;
        const qsizetype next = Find(text, marker, start);
        // A part is taken only when it closes before the next review's marker.
        const bool heading = j != 0 && (next == 0 || j < next);
        const bool body = i != 0 && (next == 0 || i < next);
        acc += u"<b>"_s + (heading ? Mid(text, g + 3, j - g - 3) : QString()) + u"<b>\r\n"_s;
        acc += (body ? Mid(text, h + 3, i - h - 3) : u"n/a"_s) + u"\r\n\r\n"_s;
        k = next;
    }
    acc = ReplaceEach(acc, u"<br>"_s, u"\r\n"_s);
    return ReplaceEach(acc, u"</b>"_s, QString());
}

}  // namespace flickshelf::reference
