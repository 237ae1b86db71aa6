#include "lookup/InformationFile.h"

#include "lookup/CastTable.h"
#include "lookup/InformationFileText.h"

#include <QList>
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
// Where a text had a line break written as markup, until the break takes its record form.
constexpr QChar kBreakMark = QChar::LineSeparator;
constexpr double kHighestRating = 10.0;

// One rating of <ratings>.
struct NamedRating {
    QString name;
    QString max;
    bool isDefault = false;
    QString value;
};

// Everything found among the children of <movie>, before it becomes a record.
struct MovieElements {
    QString title;
    QString year;
    QString premiered;
    QString rating;  // <rating> directly below <movie>
    QList<NamedRating> ratings;
    QString outline;
    QString plot;
    QString cast;
};

// A reader of the document that keeps count of how deep it is, in a loop of its own: a file
// nested deeper than kMaxInformationDepth is no movie record and ends the reading at once.
class BoundedXmlReader {
public:
    explicit BoundedXmlReader(const QString& text) : xml_(text) {}

    QXmlStreamReader::TokenType Next() {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth_ > kMaxInformationDepth) {
            xml_.raiseError(u"nested too deeply"_s);
            return QXmlStreamReader::Invalid;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth_;
        }
        return token;
    }

    // Like QXmlStreamReader::readNextStartElement: true at the next child of the current
    // element, false at its end (or at an error).
    bool NextStartElement() {
        while (!xml_.atEnd()) {
            switch (Next()) {
                case QXmlStreamReader::StartElement:
                    return true;
                case QXmlStreamReader::EndElement:
                case QXmlStreamReader::Invalid:
                    return false;
                default:
                    break;
            }
        }
        return false;
    }

    // Past the end of the current element.
    void SkipElement() {
        for (int open = 1; open > 0 && !xml_.atEnd();) {
            const QXmlStreamReader::TokenType token = Next();
            if (token == QXmlStreamReader::StartElement) {
                ++open;
            } else if (token == QXmlStreamReader::EndElement ||
                       token == QXmlStreamReader::Invalid) {
                --open;
                if (token == QXmlStreamReader::Invalid) {
                    return;
                }
            }
        }
    }

    // The text of the current element and of every element inside it, trimmed, a <br/> in it as
    // a blank; the reader stands at the element's end after it.
    QString ElementText() { return TextWithBreaks().replace(kBreakMark, u' ').trimmed(); }

    // The same with each <br/> as kBreakMark.
    QString TextWithBreaks() {
        QString text;
        for (int open = 1; open > 0 && !xml_.atEnd();) {
            switch (Next()) {
                case QXmlStreamReader::StartElement:
                    ++open;
                    if (xml_.name() == u"br"_s) {
                        text.append(kBreakMark);
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    --open;
                    break;
                case QXmlStreamReader::Characters:
                case QXmlStreamReader::EntityReference:
                    text.append(xml_.text());
                    break;
                case QXmlStreamReader::Invalid:
                    return {};
                default:
                    break;
            }
        }
        return text.trimmed();
    }

    QXmlStreamReader& Xml() { return xml_; }

private:
    QXmlStreamReader xml_;
    int depth_ = 0;
};

// One <rating> of <ratings>: its <value>.
QString ReadRatingValue(BoundedXmlReader& reader) {
    QString value;
    while (reader.NextStartElement()) {
        if (reader.Xml().name() == u"value"_s && value.isEmpty()) {
            value = reader.ElementText();
        } else {
            reader.SkipElement();
        }
    }
    return value;
}

void ReadRatings(BoundedXmlReader& reader, MovieElements& movie) {
    while (reader.NextStartElement()) {
        QXmlStreamReader& xml = reader.Xml();
        if (xml.name() != u"rating"_s) {
            reader.SkipElement();
            continue;
        }
        NamedRating rating{.name = xml.attributes().value(u"name"_s).toString(),
                           .max = xml.attributes().value(u"max"_s).toString(),
                           .isDefault = xml.attributes().value(u"default"_s) == u"true"_s,
                           .value = {}};
        rating.value = ReadRatingValue(reader);
        movie.ratings.append(std::move(rating));
    }
}

void ReadActor(BoundedXmlReader& reader, MovieElements& movie) {
    QString name;
    QString role;
    while (reader.NextStartElement()) {
        const QStringView element = reader.Xml().name();
        if (element == u"name"_s) {
            name = reader.ElementText();
        } else if (element == u"role"_s) {
            role = reader.ElementText();
        } else {
            reader.SkipElement();
        }
    }
    if (!name.isEmpty()) {
        AppendCastLine(movie.cast, name, role);
    }
}

// The children of <movie>; nothing when the document is not well-formed. A title page address
// after the document (the tools' combination of a record and a link) is kept in `address`.
std::optional<MovieElements> ReadMovieElements(const QString& text,
                                               std::optional<QString>& address) {
    BoundedXmlReader reader(text);
    if (!reader.NextStartElement() || reader.Xml().name() != kMovieElement) {
        return std::nullopt;
    }
    MovieElements movie;
    while (reader.NextStartElement()) {
        const QStringView name = reader.Xml().name();
        if (name == u"title"_s) {
            movie.title = reader.ElementText();
        } else if (name == u"year"_s) {
            movie.year = reader.ElementText();
        } else if (name == u"premiered"_s) {
            movie.premiered = reader.ElementText();
        } else if (name == u"rating"_s) {
            movie.rating = reader.ElementText();
        } else if (name == u"ratings"_s) {
            ReadRatings(reader, movie);
        } else if (name == u"outline"_s) {
            movie.outline = reader.TextWithBreaks();
        } else if (name == u"plot"_s) {
            movie.plot = reader.TextWithBreaks();
        } else if (name == u"actor"_s) {
            ReadActor(reader, movie);
        } else {
            reader.SkipElement();
        }
    }
    QXmlStreamReader& xml = reader.Xml();
    if (xml.hasError()) {
        return std::nullopt;
    }
    // The rest of the document must be well-formed as well, or be a title page address.
    const qsizetype rootEnd = text.lastIndexOf(u"</"_s + kMovieElement);
    while (!xml.atEnd()) {
        reader.Next();
    }
    if (xml.hasError()) {
        address = TitlePageAddressIn(text.mid(rootEnd));
        if (!address || xml.error() != QXmlStreamReader::NotWellFormedError || rootEnd < 0) {
            address.reset();
            return std::nullopt;
        }
    }
    return movie;
}

// A number as the tools write it, a decimal comma read as a point.
double NumberIn(const QString& text, bool* ok) {
    QString number = text.trimmed();
    number.replace(u',', u'.');
    return number.toDouble(ok);
}

// The rating of <ratings>: the movie database's, else the default one, else the first; on a
// scale to 10 whatever its "max".
QString RatingOf(const QList<NamedRating>& ratings) {
    const NamedRating* chosen = nullptr;
    for (const NamedRating& rating : ratings) {
        if (rating.value.isEmpty()) {
            continue;
        }
        if (rating.name.compare(u"imdb"_s, Qt::CaseInsensitive) == 0) {
            chosen = &rating;
            break;
        }
        if (chosen == nullptr || (rating.isDefault && !chosen->isDefault)) {
            chosen = &rating;
        }
    }
    if (chosen == nullptr) {
        return {};
    }
    bool ok = false;
    const double max = NumberIn(chosen->max, &ok);
    if (!ok || max <= 0.0 || max == kHighestRating) {
        return chosen->value;
    }
    bool valueOk = false;
    const double value = NumberIn(chosen->value, &valueOk);
    return valueOk ? QString::number(value * kHighestRating / max, 'f', 2) : QString();
}

// The year of <year>, else of <premiered> ("1975-06-20"); "0" is no year.
QString YearOf(const MovieElements& movie) {
    static const QRegularExpression kLeadingYear(u"^([0-9]{4})"_s);
    if (bool ok = false; movie.year.toInt(&ok) != 0 && ok) {
        return movie.year;
    }
    if (const QRegularExpressionMatch match = kLeadingYear.match(movie.premiered);
        match.hasMatch() && match.captured(1).toInt() != 0) {
        return match.captured(1);
    }
    return {};
}

// A text's line breaks written as markup, as a <br/> element or escaped ("&lt;br /&gt;" reads
// "<br />"), replaced by `lineBreak`.
QString WithBreaks(QString text, const QString& lineBreak) {
    static const QRegularExpression kBreakTag(u"<br\\s*/?>"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    text.replace(kBreakMark, lineBreak);
    return text.replace(kBreakTag, lineBreak).trimmed();
}

InformationRecord RecordOf(const MovieElements& movie) {
    InformationRecord record;
    const QString year = YearOf(movie);
    const QString yearEnd = u" ("_s + year + u')';
    record.title = year.isEmpty() || movie.title.endsWith(yearEnd.mid(1)) ? movie.title
                                                                          : movie.title + yearEnd;
    const QString rating = !movie.rating.isEmpty() ? movie.rating : RatingOf(movie.ratings);
    bool ok = false;
    const double value = NumberIn(rating, &ok);
    record.rating = RatingText(ok ? QString::number(value, 'f', 2) : rating);
    const QString plot = JoinParagraphs(WithBreaks(movie.plot, u"\n"_s));
    if (!plot.isEmpty()) {
        record.plot = plot;
    }
    if (const QString outline = WithBreaks(movie.outline, u"\r\n"_s); !outline.isEmpty()) {
        record.synopsis = outline;
    } else if (!plot.isEmpty()) {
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
    const QString text = InformationFileText(content);
    std::optional<QString> address;
    if (const std::optional<MovieElements> movie =
            ReadMovieElements(WithNamedReferencesDecoded(text), address);
        movie && !movie->title.isEmpty()) {
        file.record = RecordOf(*movie);
        file.titlePageAddress = std::move(address);
        return file;
    }
    file.titlePageAddress = TitlePageAddressIn(text);
    return file;
}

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
    return QString::number(rounded, 'f', 1).left(kRatingLength);
}

QString JoinParagraphs(const QString& text) {
    QString unified = text;
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    QStringList paragraphs;
    QStringList lines;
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
    endParagraph();
    return paragraphs.join(kParagraphBreak);
}

}  // namespace flickshelf
