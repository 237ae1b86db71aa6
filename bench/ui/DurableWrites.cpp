/*
 * Writes a run of movies to disk with plain system calls and SQLite, making each one durable
 * before the next begins. For every movie a poster file is flushed and renamed into place, then
 * its seven values are committed in one transaction. The folder must hold neither the table nor
 * posters with the same numbers, and any step that is checked and fails ends the process.
 */
#include "DurableWrites.h"

#include <QFile>

#include <sqlite3.h>

#include <array>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace flickshelf::bench {
namespace {

// The sizes of a whole record's values: title, rating, synopsis, cast, plot, reviews, picture.
constexpr std::array<int, 7> kValueSizes = {40, 3, 300, 1000, 2000, 5000, 60};
// Must be no smaller than the largest entry of kValueSizes, because each value is bound as a
// prefix of one text of this length.
constexpr int kLongestValue = 5000;

void Check(bool ok, const char* what) {
    if (!ok) {
        qFatal("durable writes: %s failed", what);
    }
}

// The staged name is the same for every poster: O_EXCL refuses a leftover, and the rename frees
// the name for the next call.
void WritePoster(const std::string& folder, const QByteArray& poster, int number) {
    const std::string temp = folder + "/.poster-staged";
    const std::string path = folder + '/' + std::to_string(number) + ".jpg";
    const int file = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    Check(file >= 0, "creating a poster");
    Check(::write(file, poster.constData(), poster.size()) == poster.size(), "writing a poster");
    // Flushed before the rename, so the final name never stands for contents that are not yet on
    // disk.
    Check(::fsync(file) == 0, "flushing a poster");
    ::close(file);
    Check(::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0,
          "naming a poster");
    // The new name is an entry of the folder, so the folder needs its own flush for the rename to
    // survive a power loss.
    const int entries = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    Check(entries >= 0 && ::fsync(entries) == 0, "flushing the folder");
    ::close(entries);
}

}  // namespace

void WriteDurably(const QString& folder, const QByteArray& poster, int movies) {
    const std::string path = QFile::encodeName(folder).toStdString();
    sqlite3* db = nullptr;
    Check(sqlite3_open((path + "/store.db").c_str(), &db) == SQLITE_OK, "opening the store");
    // With WAL and FULL, SQLite syncs the log at each commit, which makes every COMMIT below
    // durable.
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                       "CREATE TABLE movie_values (movie TEXT, name TEXT, value TEXT,"
                       " PRIMARY KEY (movie, name)) WITHOUT ROWID",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "making the table");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO movie_values VALUES (?, ?, ?)", -1, &insert,
                             nullptr) == SQLITE_OK,
          "preparing the insert");
    const std::string text(kLongestValue, 'x');
    for (int movie = 1; movie <= movies; ++movie) {
        WritePoster(path, poster, movie);
        const std::string key = "movie " + std::to_string(movie) + ".avi";
        Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "beginning");
        for (std::size_t value = 0; value < kValueSizes.size(); ++value) {
            const std::string name = "value" + std::to_string(value);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            // Value 1, for example, binds the first 3 bytes of the text. The text outlives the
            // statement, so SQLite need not copy it.
            sqlite3_bind_text(insert, 3, text.c_str(), kValueSizes[value], SQLITE_STATIC);
            Check(sqlite3_step(insert) == SQLITE_DONE, "inserting");
            sqlite3_reset(insert);
        }
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "committing");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace flickshelf::bench
