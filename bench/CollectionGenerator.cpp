/*
 * Makes a movie collection for the benchmarks, with names, texts and files computed from a movie's
 * number so that runs can be compared. WriteCollection numbers the movies, names their files and,
 * if asked, puts an information file and a poster beside each. RecordOf builds the texts that
 * InformationFile turns into XML and that a caller can hand to WriteRecord for a store. The word
 * lists are filled during static initialisation, so static initialisers in other files must not
 * ask for names.
 */
#include "CollectionGenerator.h"

#include "model/MovieFields.h"

#include "FillerText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace flickshelf::bench {

using namespace Qt::StringLiterals;

namespace {

const QStringList kFirstWords = {
    u"The"_s,    u"A"_s,      u"Night"_s,  u"Last"_s, u"Silent"_s, u"Red"_s, u"Lost"_s, u"Dark"_s,
    u"Golden"_s, u"Broken"_s, u"Little"_s, u"Wild"_s, u"Über"_s,   u"Le"_s,  u"El"_s,   u"Die"_s};
const QStringList kNouns = {u"Train"_s,  u"Harbour"_s, u"Summer"_s,   u"City"_s,    u"River"_s,
                            u"Garden"_s, u"Road"_s,    u"Mirror"_s,   u"Winter"_s,  u"Stranger"_s,
                            u"Island"_s, u"Heart"_s,   u"Storm"_s,    u"Kingdom"_s, u"Café"_s,
                            u"Signal"_s, u"Orchard"_s, u"Frontier"_s, u"Lantern"_s, u"Échappée"_s};
// MovieName puts no space before an extra, so an entry with text brings its own.
const QStringList kExtras = {
    u""_s, u""_s, u""_s, u" Part 2"_s, u" - Director's Cut"_s, u" (Extended)"_s, u" 3D"_s, u""_s};
const QStringList kFolderNames = {u"Drama"_s,     u"Comedy"_s,   u"Thriller"_s, u"Documentary"_s,
                                  u"Animation"_s, u"Classics"_s, u"Foreign"_s,  u"Kids"_s};

// Ends the program if the file cannot be opened or the write falls short. Empty bytes pass, since
// 0 written equals a size of 0.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the benchmark collection");
    }
}

// The UTF-8 has to match the encoding declared in the XML header, as names hold letters such as Ü.
QByteArray Escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray InformationFile(int movie) {
    const RecordTexts record = RecordOf(movie);
    QByteArray actors;
    for (int actor = 0; actor < 25; ++actor) {
        // Name seeds step by 31 a movie, more than the 25 actors, so movies share none. Role seeds
        // step by 17 and do overlap: movie 0's actor 17 and movie 1's actor 0 both use 17.
        actors += "<actor><name>" + Escaped(FillerText(18, movie * 31 + actor, u"Name"_s)) +
                  "</name><role>" + Escaped(FillerText(14, movie * 17 + actor, u"Role"_s)) +
                  "</role></actor>\n";
    }
    // The year repeats MovieName's formula, so it agrees with the one inside the title.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<movie>\n<title>" + Escaped(record.title) +
           "</title>\n<year>" + QByteArray::number(1930 + movie % 95) + "</year>\n<rating>" +
           record.rating.toUtf8() + "</rating>\n<outline>" + Escaped(record.synopsis) +
           "</outline>\n<plot>" + Escaped(record.plot) + "</plot>\n" + actors + "</movie>\n";
}

}  // namespace

// The number in brackets keeps names unique once the words repeat. Movie 100 takes first word 100
// % 16 = 4, noun 6 and extra 14 % 8 = 6, giving "Silent Road 3D (1935) [100]".
QString MovieName(int movie) {
    const int a = movie % kFirstWords.size();
    const int b = (movie / kFirstWords.size()) % kNouns.size();
    const int c = (movie / 7) % kExtras.size();
    return kFirstWords[a] + u' ' + kNouns[b] + kExtras[c] + u" ("_s +
           QString::number(1930 + movie % 95) + u") ["_s + QString::number(movie) + u']';
}

void WriteRecord(flickshelf::SettingsStore& store, const QString& movieKey,
                 const RecordTexts& record, const QString& posterPath) {
    // The field table drives the writing: each entry names the stored value and points to the
    // record member that holds its text.
    for (const flickshelf::MovieField& field : flickshelf::kMovieFields) {
        store.WriteMovieValue(
            field.valueName, movieKey,
            flickshelf::IsPosterField(field) ? posterPath : record.*field.cacheMember);
    }
}

// The values go in by position, so their order must follow MovieCache's members. The plot is three
// pieces of 660 and two joins of 2, 1,984 characters in all.
RecordTexts RecordOf(int movie) {
    return {MovieName(movie),
            u"%1.%2"_s.arg(movie % 10).arg(movie % 7),
            FillerText(300, movie, u"synopsis"_s),
            FillerText(1000, movie, u"Actor ... Character\r\n"_s),
            QStringList{FillerText(660, movie * 3, u"plot"_s),
                        FillerText(660, movie * 3 + 1, u"plot"_s),
                        FillerText(660, movie * 3 + 2, u"plot"_s)}
                .join(u"\n\n"_s),
            FillerText(5000, movie, u"<b>review<b>"_s)};
}

QStringList WriteCollection(const QString& root, const CollectionShape& shape) {
    QStringList paths;
    paths.reserve(shape.folders * shape.moviesPerFolder);
    const QByteArray poster = PosterBytes();
    int movie = 0;
    for (int folder = 0; folder < shape.folders; ++folder) {
        // 7919 shares no factor with 100000, so the first 100,000 folders get different names.
        // Folder 1 becomes "Comedy/Die Café Part 2 (1964) [7919] Collection".
        const QString path = root + u'/' + kFolderNames[folder % kFolderNames.size()] + u'/' +
                             MovieName(folder * 7919 % 100000) + u" Collection"_s;
        QDir().mkpath(path);
        // The movie number runs on across folders: at 100 a folder, folder 2 starts with movie
        // 200.
        for (int inFolder = 0; inFolder < shape.moviesPerFolder; ++inFolder, ++movie) {
            const QString base = path + u'/' + MovieName(movie);
            WriteFile(base + u".avi"_s, {});
            paths.append(base + u".avi"_s);
            if (shape.informationFiles) {
                WriteFile(base + u".nfo"_s, InformationFile(movie));
                WriteFile(base + u"-poster.jpg"_s, poster);
            }
        }
    }
    return paths;
}

QByteArray PosterBytes() {
    // Encoded on the first call and kept. A new QImage holds undefined pixels, so the loops must
    // set each one for the bytes to repeat.
    static const QByteArray bytes = [] {
        QImage image(300, 450, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        return jpeg;
    }();
    return bytes;
}

}  // namespace flickshelf::bench
