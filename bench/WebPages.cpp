/*
 * Builds the canned pages and the poster that stand in for a web site's answers in the lookup
 * benchmarks. Each page sets its few markers between long runs of Filler, so that a reader has to
 * pass over much markup to reach them. The content is fixed, the poster's noise included, so
 * repeated runs work on the same bytes.
 */
#include "WebPages.h"

#include <QRandomGenerator>

namespace flickshelf::bench {

// Markup of the kind that surrounds the markers on real pages, with a few references to decode.
namespace {

// Adds whole lines only, so the result reaches `bytes` and may pass it by part of a line. The line
// numbers restart at 0 in each call, so ids recur within a page.
QByteArray Filler(int bytes, const char* tag) {
    QByteArray filler;
    for (int line = 0; filler.size() < bytes; ++line) {
        filler += "<div class=\"" + QByteArray(tag) + "\" id=\"f" + QByteArray::number(line) +
                  "\"><a href=\"/list/ls" + QByteArray::number(line * 7) +
                  "/\">Don&#x27;t miss &quot;this&quot;</a> <span>" + QByteArray(120, 'x') +
                  "</span></div>\n";
    }
    return filler;
}

}  // namespace

// The one title link lies about a third of the way in, after 20,000 of the 60,000 filler bytes.
QByteArray SearchPage() {
    return "<html><head><title>Night Train - Search</title></head><body>\n" + Filler(20000, "g") +
           "<h3><a href=\"http://www.imdb.com/title/tt0000001/\" class=\"l\">Night Train - "
           "IMDb</a></h3>\n" +
           Filler(40000, "g") + "</body></html>\n";
}

QByteArray TitlePage() {
    QByteArray cast;
    for (int row = 1; row <= 15; ++row) {
        const QByteArray n = QByteArray::number(row);
        const QByteArray click = "onclick=\"(new Image()).src='/rg/castlist/position-" + n + "';\"";
        // Both the picture and the name link to the person, but only the second link holds the
        // name as text.
        cast += "<tr><td class=\"hs\"><a href=\"/name/nm" + n + "/\" " + click +
                "><img src=\"/x.gif\"></a></td><td class=\"nm\"><a href=\"/name/nm" + n + "/\" " +
                click + ">Actor Number " + n + "</a></td><td class=\"ddd\"> ... </td>" +
                "<td class=\"char\"><a href=\"/character/ch" + n + "/\">Character " + n +
                "</a></td></tr>\n";
    }
    // The rating script comes after the 40,000 bytes of head filler, and the closing "more" row
    // has the same "nm" cell class as the actors' names.
    return "<html><head><title>Night Train (1999)</title>\n"
           "<meta name=\"description\" content=\"A night watchman&#x27;s last shift on the last "
           "train of the night. Visit IMDb for photos, showtimes, and more.\">\n" +
           Filler(40000, "head") + "<script>var __vrtg = '7.8/10';</script></head><body>\n" +
           "<a name=\"poster\" href=\"/media/tt0000001\"><img border=\"0\" "
           "src=\"http://posters.test/tt1.jpg\" height=\"140\"></a>\n" +
           Filler(20000, "info") + "<table class=\"cast\">\n" + cast +
           "<tr><td class=\"nm\"><a href=\"/full\" onclick=\"(new Image()).src='/rg/more';\">"
           "more</a></td></tr></table>\n" +
           Filler(60000, "foot") + "</body></html>\n";
}

// Each paragraph ends with an italic credit inside the same <p>, and the <hr> marks the end of the
// last one.
QByteArray PlotPage() {
    QByteArray plots;
    for (int paragraph = 1; paragraph <= 5; ++paragraph) {
        plots += "<p class=\"plotpar\">\n" + QByteArray(600, 'p') +
                 " the watchman&#x27;s story.\n<i>\nWritten by\n<a "
                 "href=\"/SearchPlotWriters?w=a\">someone@example.test</a>\n</i>\n</p>\n\n";
    }
    return "<html><body>\n" + Filler(15000, "head") + plots + "<hr>\n" + Filler(20000, "foot") +
           "</body></html>\n";
}

QByteArray CommentsPage() {
    QByteArray reviews;
    for (int review = 1; review <= 10; ++review) {
        const QByteArray n = QByteArray::number(review);
        // The literal "0" joins the number before it, so review 3 reads "3 out of 30" and review
        // 10 "10 out of 100".
        reviews += "<small>" + n + " out of " + n +
                   "0 people found the following comment useful:-</small><br>\n"
                   "<a href=\"/user/ur" +
                   n + "/\"><b>Review heading " + n +
                   "</b></a>, <small>1 January 2005</small><br>\n"
                   "<p><b>*** This comment may contain spoilers ***</b></p>\n<p>\n" +
                   QByteArray(1200, 'r') + "<br>It stayed with me.\n</p>\n" +
                   Filler(2000, "review");
    }
    return "<html><body>\n" + Filler(30000, "head") + reviews + Filler(20000, "foot") +
           "</body></html>\n";
}

// Only the first four bytes are those of a JPEG; the rest is noise, so this serves as a download
// and not as a picture to decode. The fixed seed repeats the noise, and 204,800 bytes divide
// evenly into 51,200 words, leaving no tail unfilled.
QByteArray Poster() {
    QByteArray image(200 * 1024, '\0');
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    return "\xFF\xD8\xFF\xE0" + image;
}

}  // namespace flickshelf::bench
