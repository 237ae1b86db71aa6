// The page extractors on 5 MB pages full of markers, each with the program's own event pump (events
// run at the window's bounded rate) beside a plain copy of the same page, the least any pass over
// it costs; the plot extractor also beside itself with an empty pump, which tells what letting
// events run costs; and entity decoding on a page of nothing but "&" at the fetch's size bound,
// beside a plain copy of that page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "BenchReport.h"
#include "lookup/EntityDecoder.h"
#include "lookup/imdb/PlotSummaryScraper.h"
#include "lookup/imdb/TitlePageScraper.h"
#include "lookup/imdb/UserReviewScraper.h"
#include "net/PageFetcher.h"
#include "platform/RateLimitedPump.h"

using namespace Qt::StringLiterals;

namespace flickshelf {
namespace {

constexpr qsizetype kPageSize = 5 * 1000 * 1000;

// Ordinary page text: links, tags, quotes and words, as between the markers of a real page.
QString Filler(qsizetype size) {
    const QString block =
        u"<div class=\"info\"><h5>Also known as:</h5><a href=\"/title/tt0000001/releaseinfo\">"
        u"Night Watch</a> (USA) <span class=\"see-more\">see more &raquo;</span><br></div>\n"_s;
    QString text;
    text.reserve(size + block.size());
    while (text.size() < size) {
        text += block;
    }
    return text;
}

void PadTo(QString& page, qsizetype size) {
    page += Filler(size - page.size());
}

QString EntityPage() {
    const QStringList references = {
        u"&#xE9;"_s, u"&#xE1;"_s, u"&#xF3;"_s, u"&#xED;"_s, u"&#xE7;"_s,      u"&#xF6;"_s,
        u"&#xF1;"_s, u"&#xEB;"_s, u"&#x26;"_s, u"&#x27;"_s, u"&#xE8;"_s,      u"&#133;"_s,
        u"&#39;"_s,  u"&#xF4;"_s, u"&#xB7;"_s, u"&#xE5;"_s, u"&#xE4;"_s,      u"&#xFB;"_s,
        u"&#xFC;"_s, u"&#xD4;"_s, u"&quot;"_s, u"&#x22;"_s, u"&#x26;quot;"_s, u"&amp;"_s,
        u"&nbsp;"_s, u"&#233;"_s};
    QString page;
    page.reserve(kPageSize + 200);
    for (qsizetype i = 0; page.size() < kPageSize; ++i) {
        page += u"<td class=\"nm\"><a href=\"/name/nm1/\">Ren"_s;
        page += references[i % references.size()];
        page += u"e Abbot</a></td>\n"_s;
    }
    return page;
}

QString CastRow(int i) {
    const QString number = QString::number(i);
    const QString character = i % 3 == 0 ? u"Himself"_s
                                         : u"<a href=\"/character/ch"_s + number +
                                               u"/\">Character "_s + number + u"</a>"_s;
    return u"<tr><td class=\"hs\"><a href=\"/name/nm"_s + number +
           u"/\" onclick=\"(new Image()).src='/rg/castlist/position-"_s + number +
           u"/images/b.gif?link=/name/nm"_s + number +
           u"/';\"><img src=\"/images/nopicture.gif\" width=\"23\" height=\"32\"></a><br></td>"
           u"<td class=\"nm\"><a href=\"/name/nm"_s +
           number + u"/\" onclick=\"(new Image()).src='/rg/castlist/position-"_s + number +
           u"/images/b.gif?link=/name/nm"_s + number + u"/';\">Actor Number "_s + number +
           u"</a></td><td class=\"ddd\"> ... </td><td class=\"char\">"_s + character +
           u"</td></tr>\n"_s;
}

// The header fields, then filler, a long cast table in the middle (without a "more" row, so the
// scan runs to the end of the page), and filler again.
QString TitlePage() {
    QString page =
        u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><head><title>The Night "
        u"Watchman (1987)</title>\n<meta name=\"description\" content=\"A night watchman and a "
        u"stranger. Visit IMDb for photos.\">\n<script>var __vrtg = '7.4/10';</script></head>\n"
        u"<body><a name=\"poster\" href=\"/media/rm1\"><img alt=\"poster\" "
        u"src=\"http://posters.fixture.test/tt1.jpg\"></a>\n"_s;
    page.reserve(kPageSize + 1000);
    PadTo(page, kPageSize * 2 / 5);
    page += u"<table class=\"cast\">\n"_s;
    for (int i = 0; i < 2000; ++i) {
        page += CastRow(i);
    }
    page += u"</table>\n"_s;
    PadTo(page, kPageSize);
    return page;
}

// Filler, then plot paragraphs with links, italic credits and line-feed runs up to the rule.
QString PlotPage() {
    QString page = u"<html><body><h5>Plot Summary</h5>\n"_s;
    page.reserve(kPageSize + 1000);
    PadTo(page, kPageSize / 5);
    for (int i = 0; page.size() < kPageSize * 19 / 20; ++i) {
        page += u"<p class=\"plotpar\">\nWhen the last tram leaves, <a href=\"/name/nm"_s +
                QString::number(i) +
                u"/\">a watchman</a> lets a stranger ride along to the caf\u00E9 at the end of the "
                u"line, where <a href=\"/title/tt1/\">the night</a> goes on.\n<i>\nWritten by\n"
                u"<a href=\"/SearchPlotWriters?w=a\">someone</a>\n</i>\n</p>\n"_s;
    }
    page += u"<hr>\n"_s;
    PadTo(page, kPageSize);
    return page;
}

QString ReviewPage() {
    QString page = u"<html><body><h1>User Comments</h1>\n"_s;
    page.reserve(kPageSize + 2000);
    for (int i = 0; page.size() < kPageSize; ++i) {
        page +=
            u"<div class=\"comment\"><small>12 out of 15 people found the following comment "
            u"useful:-</small><br>\n<a href=\"/user/ur"_s +
            QString::number(i) +
            u"/comments\"><b>Quiet, strange and kind</b></a>, 3 March 2004<br>\n<small>"
            u"Author: nightowl</small><br>\n"_s;
        if (i % 4 == 0) {
            page += u"<p><b>*** This comment may contain spoilers ***</b></p>\n"_s;
        }
        page +=
            u"<p>\nI did not expect much from a film about a tram.<br>\nIt stayed with me "
            u"for days, and the <b>ending</b> is the best part.\n</p>\n</div>\n"_s;
        page += Filler(600);
    }
    return page;
}

// Each page is built once, on its first use, before the timed loop starts.
template <QString (*build)()>
const QString& Page() {
    static const QString page = build();
    return page;
}

QString AmpersandPage() {
    return QString(kResponseSizeLimit, u'&');
}

// The pump the program's window gives every extractor.
const EventPump& ProgramPump() {
    static const EventPump pump = WindowEventPump();
    return pump;
}

// A deep copy of the page: every character read once and written once.
void CopyPage(benchmark::State& state, const QString& page) {
    for (auto _ : state) {
        const QString copy(page.constData(), page.size());
        benchmark::DoNotOptimize(copy.constData());
    }
}

void BM_DecodeEntities(benchmark::State& state) {
    const QString& page = Page<EntityPage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeEntities(page, ProgramPump()));
    }
}
void BM_CopyEntityPage(benchmark::State& state) {
    CopyPage(state, Page<EntityPage>());
}

void BM_ScrapeTitlePage(benchmark::State& state) {
    const QString& page = Page<TitlePage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrapeTitlePage(page, ProgramPump()));
    }
}
void BM_CopyTitlePage(benchmark::State& state) {
    CopyPage(state, Page<TitlePage>());
}

void BM_ScrapePlotSummary(benchmark::State& state) {
    const QString& page = Page<PlotPage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrapePlotSummary(page, ProgramPump()));
    }
}
void BM_ScrapePlotSummaryEmptyPump(benchmark::State& state) {
    const QString& page = Page<PlotPage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrapePlotSummary(page, [] {}));
    }
}
void BM_CopyPlotPage(benchmark::State& state) {
    CopyPage(state, Page<PlotPage>());
}

void BM_ScrapeUserReviews(benchmark::State& state) {
    const QString& page = Page<ReviewPage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrapeUserReviews(page, ProgramPump()));
    }
}
void BM_CopyReviewPage(benchmark::State& state) {
    CopyPage(state, Page<ReviewPage>());
}

void BM_DecodeAmpersands(benchmark::State& state) {
    const QString& page = Page<AmpersandPage>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeEntities(page, ProgramPump()));
    }
}
void BM_CopyAmpersandPage(benchmark::State& state) {
    CopyPage(state, Page<AmpersandPage>());
}

BENCHMARK(BM_DecodeEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAmpersands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAmpersandPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyEntityPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapeTitlePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTitlePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapePlotSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapePlotSummaryEmptyPump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPlotPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrapeUserReviews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyReviewPage)->Unit(benchmark::kMillisecond);

FLICKSHELF_FIGURE("entities", "BM_DecodeEntities", "BM_CopyEntityPage", "ms");
FLICKSHELF_FIGURE("entities-amp", "BM_DecodeAmpersands", "BM_CopyAmpersandPage", "ms");
FLICKSHELF_FIGURE("title-page", "BM_ScrapeTitlePage", "BM_CopyTitlePage", "ms");
FLICKSHELF_FIGURE("plot", "BM_ScrapePlotSummary", "BM_CopyPlotPage", "ms");
FLICKSHELF_FIGURE("plot-pump", "BM_ScrapePlotSummary", "BM_ScrapePlotSummaryEmptyPump", "ms");
FLICKSHELF_FIGURE("reviews", "BM_ScrapeUserReviews", "BM_CopyReviewPage", "ms");

}  // namespace
}  // namespace flickshelf
