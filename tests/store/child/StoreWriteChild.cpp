// Child of the durability test: writes one value into the store of the folder given, reports
// "written" once the write has returned, and waits to be killed.
#include "store/SqliteStoreOpening.h"

#include <QString>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <folder> <key path> <value name> <text>\n", argv[0]);
        return 2;
    }
    flickshelf::StoreOpenResult opened = flickshelf::OpenSqliteStore(
        QString::fromLocal8Bit(argv[1]), {QStringLiteral("title"), QStringLiteral("rating")});
    if (opened.status != flickshelf::StoreOpenStatus::Opened) {
        return 1;
    }
    opened.store->RegistryWriteString(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]),
                                      QString::fromUtf8(argv[4]));
    std::puts("written");
    std::fflush(stdout);
    for (;;) {
        pause();
    }
}
