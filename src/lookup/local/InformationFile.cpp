/*
 * Turns the bytes of an information file into a movie record or, failing that, a title page
 * address. ReadMovieElements walks the XML and gathers the raw texts in a MovieElements, from
 * which RecordOf builds the record with the help of RatingText and JoinParagraphs. Content that is
 * not well-formed, has another root or lacks a title goes to TitlePageAddressIn instead, which
 * searches the same bytes as plain text. The readers share one QXmlStreamReader, and each must
 * leave it at the end tag of its own element, or the caller's loop would lose its place among the
 * siblings.
 */
#include "lookup/local/InformationFile.h"

#include "lookup/CastTable.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kMovieElement = u"movie"_s;
const QString kParagraphBreak = u"\r\n\r\n"_s;
const QString kTitlePagePrefix = u"http://www.imdb.com/title/tt"_s;
constexpr int kRatingLength = 3;
constexpr double kHighestRating = 10.0;

// Everything found among the children of <movie>, before it becomes a record.
struct MovieElements {
    QString title;
    QString year;
    QString rating;         // <rating> directly below <movie>
    QString defaultRating;  // <ratings><rating default="true"><value>
    QString firstRating;    // the first <ratings><rating><value>
    QString outline;
    QString plot;
    QString cast;
};

// Markup nested in the element adds its text; the reader's default would raise an error there and
// cost the whole record.
QString ElementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// One <rating> of <ratings>: its <value>.
QString ReadRatingValue(QXmlStreamReader& xml) {
    QString value;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"value"_s && value.isEmpty()) {
            value = ElementText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return value;
}

void ReadRatings(QXmlStreamReader& xml, MovieElements& movie) {
    while (xml.readNextStartElement()) {
        if (xml.name() != u"rating"_s) {
            xml.skipCurrentElement();
            continue;
        }
        // Read before ReadRatingValue moves the reader on, as the attributes belong to the current
        // start tag.
        const bool isDefault = xml.attributes().value(u"default"_s) == u"true"_s;
        const QString value = ReadRatingValue(xml);
        // An empty value leaves the slot open, so the first rating that has a text counts.
        if (movie.firstRating.isEmpty()) {
            movie.firstRating = value;
        }
        if (isDefault && movie.defaultRating.isEmpty()) {
            movie.defaultRating = value;
        }
    }
}

void ReadActor(QXmlStreamReader& xml, MovieElements& movie) {
    QString name;
    QString role;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"name"_s) {
            name = ElementText(xml);
        } else if (xml.name() == u"role"_s) {
            role = ElementText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    // A role without a name adds no cast line.
    if (!name.isEmpty()) {
        AppendCastLine(movie.cast, name, role);
    }
}

// The children of <movie>; nothing when the document is not well-formed.
std::optional<MovieElements> ReadMovieElements(const QByteArray& content) {
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != kMovieElement) {
        return std::nullopt;
    }
    MovieElements movie;
    while (xml.readNextStartElement()) {
        // This view is only good until the reader advances, so each branch compares before it
        // reads.
        const QStringView name = xml.name();
        if (name == u"title"_s) {
            movie.title = ElementText(xml);
        } else if (name == u"year"_s) {
            movie.year = ElementText(xml);
        } else if (name == u"rating"_s) {
            movie.rating = ElementText(xml);
        } else if (name == u"ratings"_s) {
            ReadRatings(xml, movie);
        } else if (name == u"outline"_s) {
            movie.outline = ElementText(xml);
        } else if (name == u"plot"_s) {
            movie.plot = ElementText(xml);
        } else if (name == u"actor"_s) {
            ReadActor(xml, movie);
        } else {
            xml.skipCurrentElement();
        }
    }
    // The rest of the document must be well-formed as well.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    // The loops above end on an error just as they do on an end tag; only this check tells a
    // broken document from a finished one.
    if (xml.hasError()) {
        return std::nullopt;
    }
    return movie;
}

FoundRecord RecordOf(const MovieElements& movie) {
    FoundRecord record;
    record.title = movie.year.isEmpty() ? movie.title : movie.title + u" ("_s + movie.year + u')';
    // The first text that is not empty is chosen, before RatingText judges whether it is a number.
    const QString& rating = !movie.rating.isEmpty()          ? movie.rating
                            : !movie.defaultRating.isEmpty() ? movie.defaultRating
                                                             : movie.firstRating;
    record.rating = RatingText(rating);
    const QString plot = JoinParagraphs(movie.plot);
    if (!plot.isEmpty()) {
        record.plot = plot;
    }
    if (!movie.outline.isEmpty()) {
        record.synopsis = movie.outline;
    } else if (!plot.isEmpty()) {
        // With a single paragraph indexOf gives -1, and left(-1) returns the whole text.
        record.synopsis = plot.left(plot.indexOf(kParagraphBreak));
    }
    if (!movie.cast.isEmpty()) {
        record.cast = movie.cast;
    }
    return record;
}

}  // namespace

InformationFile ReadInformationFile(const QByteArray& content) {
    InformationFile file;
    if (const std::optional<MovieElements> movie = ReadMovieElements(content);
        movie && !movie->title.isEmpty()) {
        file.record = RecordOf(*movie);
        return file;
    }
    // The address is plain ASCII, whatever the file's encoding around it.
    file.titlePageAddress = TitlePageAddressIn(QString::fromLatin1(content));
    return file;
}

// Only the digits are captured, so a link ending in "tt0012345/reviews" gives an address ending in
// "tt0012345/".
std::optional<QString> TitlePageAddressIn(const QString& text) {
    // The domain stands alone: "www.imdb.com" or "//imdb.com", not "notimdb.com".
    static const QRegularExpression kTitleLink(u"(?<![A-Za-z0-9-])imdb\\.com/title/tt([0-9]+)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kTitleLink.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return kTitlePagePrefix + match.captured(1) + u'/';
}

std::optional<QString> RatingText(const QString& value) {
    bool ok = false;
    const double rating = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(rating) || rating < 0.0 || rating > kHighestRating) {
        return std::nullopt;
    }
    const double rounded = std::round(rating * 10.0) / 10.0;
    // 7.25 becomes "7.3", while 9.96 rounds up to "10.0" and is cut to "10.".
    return QString::number(rounded, 'f', 1).left(kRatingLength);
}

QString JoinParagraphs(const QString& text) {
    QString unified = text;
    // Pairs go first: replacing lone CRs before them would make two line ends of each CR LF, and
    // every line its own paragraph.
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    QStringList paragraphs;
    QStringList lines;
    // Does nothing without collected lines, so a run of empty lines adds no empty paragraph.
    const auto endParagraph = [&] {
        if (!lines.isEmpty()) {
            paragraphs.append(lines.join(u' '));
            lines.clear();
        }
    };
    for (const QString& line : unified.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            endParagraph();
        } else {
            lines.append(trimmed);
        }
    }
    // The last paragraph may have no empty line after it to end it.
    endParagraph();
    return paragraphs.join(kParagraphBreak);
}

}  // namespace flickshelf
