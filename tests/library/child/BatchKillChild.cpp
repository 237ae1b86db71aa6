// Child of the batch durability test: grabs a library of five movies into the store of the
// folder given, each movie's lookup writing the seven values of a record, and kills itself in the
// middle of the third movie's lookup, after four of its values.
#include "library/LibraryScanner.h"
#include "store/SqliteStoreOpening.h"

#include "SilentDialogs.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    using namespace Qt::StringLiterals;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    flickshelf::StoreOpenResult opened = flickshelf::OpenSqliteStore(folder);
    if (opened.status != flickshelf::StoreOpenStatus::Opened) {
        return 1;
    }
    flickshelf::SettingsStore store(*opened.store);
    flickshelf::MovieLibrary library;
    for (int movie = 1; movie <= 5; ++movie) {
        library.Append(u"/films/Movie %1.avi"_s.arg(movie), u"Movie %1"_s.arg(movie));
    }
    flickshelf::test::SilentDialogs dialogs;
    const flickshelf::PosterStore posters(folder + u"/Thumbs/"_s);
    const QStringList names = {u"title"_s,   u"rating"_s, u"synopsis"_s, u"cast"_s,
                               u"picture"_s, u"plot"_s,   u"reviews"_s};
    flickshelf::LibraryScanner scanner(
        store, library, dialogs, {}, posters, {.itemClick = [&](int position) {
            const QString key = u"Movie %1.avi"_s.arg(position);
            for (int value = 0; value < names.size(); ++value) {
                if (position == 3 && value == 4) {
                    ::kill(::getpid(), SIGKILL);
                }
                store.WriteMovieValue(names[value], key, u"%1 of %2"_s.arg(names[value], key));
            }
        }});
    scanner.BatchGrab(flickshelf::BatchVariant::UpdateAll);
    return 0;  // never reached
}
