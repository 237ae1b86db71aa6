// Child of the poster crash test: looks up five movies into the store and the poster folder of
// the folder given, each writing its poster (PosterBytes of its number) and the six other values
// of a record in one held write, and kills itself during the third movie: with its poster staged
// but not yet named ("staged"), or named but with the record not yet stored ("placed").
#include "PosterKillBytes.h"
#include "lookup/PosterStore.h"
#include "model/MovieFields.h"
#include "store/SettingsStore.h"
#include "store/SqliteStoreOpening.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    using namespace Qt::StringLiterals;
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> staged|placed\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool killWhenStaged = QString::fromLocal8Bit(argv[2]) == u"staged"_s;
    flickshelf::StoreOpenResult opened =
        flickshelf::OpenSqliteStore(folder, flickshelf::ListedValueNames());
    if (opened.status != flickshelf::StoreOpenStatus::Opened) {
        return 1;
    }
    flickshelf::SettingsStore store(*opened.store);
    int movie = 0;
    // The pump runs once the poster is staged, before it is given its name.
    flickshelf::PosterStore posters(folder + u"/Thumbs/"_s, [&] {
        if (movie == 3 && killWhenStaged) {
            ::kill(::getpid(), SIGKILL);
        }
    });
    for (movie = 1; movie <= 5; ++movie) {
        const QString key = flickshelf::test::KilledMovieKey(movie);
        const flickshelf::HeldMovieWrites held = store.HoldMovieWrites();
        for (const QString& name : {u"title"_s, u"rating"_s, u"synopsis"_s}) {
            store.WriteMovieValue(name, key, u"%1 of %2"_s.arg(name, key));
        }
        const std::optional<QString> poster = posters.Write(flickshelf::test::PosterBytes(movie));
        if (!poster) {
            return 1;
        }
        if (movie == 3) {
            ::kill(::getpid(), SIGKILL);
        }
        store.WriteMovieValue(u"picture"_s, key, *poster);
        for (const QString& name : {u"cast"_s, u"plot"_s, u"reviews"_s}) {
            store.WriteMovieValue(name, key, u"%1 of %2"_s.arg(name, key));
        }
    }
    return 0;  // never reached
}
