#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace flickshelf {

// Information files larger than this are not read: real ones hold a few kilobytes, and the whole
// file is read into memory at once.
inline constexpr qint64 kMaxInformationFileSize = qint64{1024} * 1024;

// Elements nested deeper than this make a file no movie record: the tools write four levels.
inline constexpr int kMaxInformationDepth = 64;

// A movie's record as an information file gives it, every value in the form a web lookup stores.
struct InformationRecord {
    QString title{};  // with " (<year>)" when a year is given (<year>, else <premiered>) and the
                      // title does not end in it already
    // One decimal, cut to three characters: "7.8", "10."; <rating>, else among <ratings> the
    // movie database's, the default or the first, scaled to 10 by its "max".
    std::optional<QString> rating{};
    std::optional<QString> synopsis{};  // the outline, else the plot's first paragraph
    std::optional<QString> plot{};      // paragraphs joined by CR LF CR LF
    std::optional<QString> cast{};      // a cast table (see CastTable.h)
};

// What an information file tells of its movie: a whole record (a "<movie>" document with a
// title), with the title page address that may follow the document; else the movie's title page
// address when the file names one; else nothing. The file is decoded as InformationFileText
// says, and HTML's named references are read as the characters they stand for.
struct InformationFile {
    std::optional<InformationRecord> record;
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
