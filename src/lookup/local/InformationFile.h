#pragma once

#include "model/FoundRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace flickshelf {

// Information files larger than this are not read: real ones hold a few kilobytes, and the whole
// file is read into memory at once.
inline constexpr qint64 kMaxInformationFileSize = qint64{1024} * 1024;

// Elements nested deeper than this make a file no movie record: the tools write four levels.
inline constexpr int kMaxInformationDepth = 64;

// What an information file tells of its movie: a whole record (a "<movie>" document with a
// title: the title with " (<year>)" when a year is given (<year>, else <premiered>) and the title
// does not end in it already; the rating in the title page's form, <rating>, else among
// <ratings> the movie database's, the default or the first, scaled to 10 by its "max"; the
// outline as the synopsis, else the plot's first paragraph; the plot's paragraphs joined by
// CR LF CR LF; the cast as a cast table, see CastTable.h; never reviews nor a poster), with the
// title page address that may follow the document; else the movie's title page address when the
// file names one; else nothing. The file is decoded as InformationFileText says, and HTML's named
// references are read as the characters they stand for.
struct InformationFile {
    std::optional<FoundRecord> record;
    std::optional<QString> titlePageAddress;
};

InformationFile ReadInformationFile(const QByteArray& content);

// The title page address of the first movie database title link in `text` ("imdb.com/title/tt"
// and digits, with or without "www." or a scheme before it), rebuilt as
// "http://www.imdb.com/title/tt<digits>/".
std::optional<QString> TitlePageAddressIn(const QString& text);

// A rating in the title page's form: rounded to one decimal and cut to three characters.
// Nothing for a text that is no number from 0 to 10.
std::optional<QString> RatingText(const QString& value);

// The paragraphs of a text (separated by one or more empty lines), each one's lines joined by a
// blank, and the paragraphs joined by CR LF CR LF. Empty for a blank text.
QString JoinParagraphs(const QString& text);

}  // namespace flickshelf
