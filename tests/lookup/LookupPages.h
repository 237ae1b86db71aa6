#pragma once

#include <QString>

// Small pages of the outside services for the lookup driver's tests: a search result with one
// database link, and a title page, plot-summary page and user-comments page with every marker
// the extractors look for. Bodies only; each test adds the response head its source needs.
namespace flickshelf::test::lookup_pages {

inline const QString kSearchTail =
    QStringLiteral("+imdb&ie=utf-8&oe=utf-8&aq=t&rls=org.mozilla:en-US:official&client=firefox-a");
inline const QString kTitlePage = QStringLiteral("http://www.imdb.com/title/tt0000001/");
inline const QString kPosterLink = QStringLiteral("http://posters.test/tt1.jpg");

inline QString SearchPath(const QString& query) {
    return QStringLiteral("/search?q=") + query + kSearchTail;
}
inline QString SearchFor(const QString& query) {
    return QStringLiteral("http://www.google.com") + SearchPath(query);
}

// The first database link has a longer tail, which is cut back to the title page.
inline QString SearchResultBody() {
    return QStringLiteral(
        "<h3><a href=\"http://www.imdb.com/title/tt0000001/plotsummary\">Night Train</a></h3>");
}

// Title, rating, synopsis (with a reference to decode), one cast row and a poster.
inline QString TitlePageBody(
    const QString& titleElement = QStringLiteral("<title>  Night Train (1999)\t </title>")) {
    return QStringLiteral("<html><head>") + titleElement + QStringLiteral(R"(
<meta name="description" content="A night watchman&#x27;s last shift. Visit IMDb for photos.">
<script>var __vrtg = '7.8/10';</script></head><body>
<a name="poster" href="/media/tt0000001"><img border="0" src="http://posters.test/tt1.jpg"></a>
<table class="cast">
<tr><td class="hs"><a href="/name/nm1/" onclick="(new Image()).src='/rg/1';"><img src="/x.gif"></a></td><td class="nm"><a href="/name/nm1/" onclick="(new Image()).src='/rg/1';">Ann Example</a></td><td class="ddd"> ... </td><td class="char"><a href="/character/ch1/">Herself</a></td></tr>
<tr><td class="nm"><a href="/full" onclick="(new Image()).src='/rg/more';">more</a></td></tr></table>
</body></html>
)");
}

inline QString PlotPageBody() {
    return QStringLiteral(R"(<html><body>
<p class="plotpar">
When the last train leaves, a watchman lets a stranger on board.
<i>
Written by
<a href="/SearchPlotWriters?w=a">someone@example.test</a>
</i>
</p>
<hr>
</body></html>
)");
}

inline QString CommentsPageBody() {
    return QStringLiteral(R"(<html><body>
<small>3 out of 4 people found the following comment useful:-</small><br>
<a href="/user/ur1/"><b>A quiet gem</b></a>, <small>1 January 2005</small><br>
<p>
I did not expect much.<br>It stayed with me.
</p>
</body></html>
)");
}

}  // namespace flickshelf::test::lookup_pages
