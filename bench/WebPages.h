#pragma once

#include <QByteArray>

namespace flickshelf::bench {

// Pages of realistic size for the web lookup benchmarks, with the markers the extractors look
// for: a search result of about 60 KB linking title page tt0000001, its title page (about
// 120 KB with fifteen cast rows and a poster link to http://posters.test/tt1.jpg), the plot
// summaries, the user comments, and a 200 KB poster.
QByteArray SearchPage();
QByteArray TitlePage();
QByteArray PlotPage();
QByteArray CommentsPage();
QByteArray Poster();

}  // namespace flickshelf::bench
