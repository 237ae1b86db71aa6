#pragma once

#include <QByteArray>

#include <random>

namespace flickshelf::bench {

// A chunked HTTP response of about `size` bytes as a title page would arrive: HTML lines ending
// in CR LF or LF, a few short tags on lines of their own, chunk sizes mostly of two and three
// hex digits, some of one and four.
inline QByteArray SampleChunkedPage(qsizetype size) {
    static constexpr const char* kLines[] = {
        "<div class=\"info\"><h5>Plot:</h5> A night watchman lets a stranger on board.</div>",
        "<tr><td class=\"nm\"><a href=\"/name/nm0000001/\">Ann Example</a></td>",
        "<td class=\"char\"><a href=\"/character/ch0000001/\">Herself</a></td></tr>",
        "<script type=\"text/javascript\">var rating = '7.8/10';</script>",
        "<p>",
        "</p>",
        "<br>",
        "<li>",
        "  <span class=\"rating\">7.8</span>",
        "<meta name=\"description\" content=\"A story about people who keep going.\">",
    };
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> pickLine(0, std::size(kLines) - 1);
    std::uniform_int_distribution<int> pickChunk(0, 99);

    QByteArray body;
    body.reserve(size);
    while (body.size() < size) {
        body += kLines[pickLine(random)];
        body += (random() & 1) ? "\r\n" : "\n";
    }
    QByteArray page =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
        "Connection: close\r\n\r\n";
    page.reserve(size + size / 100);
    qsizetype at = 0;
    while (at < body.size()) {
        const int kind = pickChunk(random);
        const qsizetype chunk = kind < 2    ? 9                               // one hex digit
                                : kind < 6  ? 8192                            // four hex digits
                                : kind < 30 ? 16 + random() % 240             // two hex digits
                                            : 256 + random() % (4096 - 256);  // three
        const qsizetype length = std::min(chunk, body.size() - at);
        page += QByteArray::number(length, 16) + "\r\n" + body.mid(at, length) + "\r\n";
        at += length;
    }
    return page + "0\r\n\r\n";
}

}  // namespace flickshelf::bench
