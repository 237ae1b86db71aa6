#pragma once

#include "lookup/PosterStore.h"
#include "net/PageSource.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace flickshelf {

// The body of a raw HTTP response: everything after the first blank line (CR LF CR LF); without
// a blank line, everything but the first three characters. The status is not looked at. A view
// into `rawResponse`.
QStringView PosterBodyOf(QStringView rawResponse);

// Downloads posters into the poster store.
class PosterDownload {
public:
    PosterDownload(PageSource& pages, PosterStore& posters);

    // Fetches the poster at `link` and writes its body, byte for byte, as the next free poster
    // file. The file's full path, or nothing when the response was empty, cut short (by the time
    // limit or a broken connection) or larger than kPosterSizeLimit, when the link is not a safe
    // address, or when the store cannot write it (and tells of it).
    std::optional<QString> DownloadPoster(const QString& link);

private:
    PageSource& pages_;
    PosterStore& posters_;
};

}  // namespace flickshelf
