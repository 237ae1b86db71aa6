#pragma once

#include <QString>

namespace flickshelf {

// Where pages come from: the HTTP fetcher in the program, a canned source in tests.
class PageSource {
public:
    virtual ~PageSource() = default;

    // The whole response (status line, headers, body) with the short lines between line breaks
    // removed, which takes out the size lines of a chunked body. Never fails: a failed fetch
    // gives the empty text or what arrived before the time limit.
    virtual QString webgetsource(const QString& url) = 0;

    // The whole response exactly as received, one character per byte.
    virtual QString HttpGetRaw(const QString& url) = 0;

    // Whether the last response stopped before the server ended it: cut at the size bound or
    // the time limit, or broken off. A file written from such a response would be partial.
    virtual bool LastResponseWasCut() const { return false; }
};

}  // namespace flickshelf
