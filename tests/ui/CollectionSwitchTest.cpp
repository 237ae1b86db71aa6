// "Recognise Extras, Parts and Discs" through the real window, and a start whose first movie has
// an information file nested too deeply to be a record.
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "ScriptedDialogs.h"
#include "store/JoinedList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class CollectionSwitchTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    // Pages would go to a closed port: a lookup finds nothing and asks for a title.
    std::unique_ptr<MainController> Start() {
        PageFetcherOptions fetcher;
        fetcher.environment = [](const QString& name) {
            return name.compare(u"http_proxy"_s, Qt::CaseInsensitive) == 0 ? u"http://127.0.0.1:9"_s
                                                                           : QString();
        };
        library.Clear();
        auto controller = std::make_unique<MainController>(
            store, library, dialogs,
            MainController::Options{
                .userDataFolder = data.path(), .homePage = {}, .fetcher = fetcher});
        controller->Load();
        return controller;
    }

    QString Path(const QString& relativePath) const {
        return QDir::toNativeSeparators(files.filePath(relativePath));
    }

    QString MakeFile(const QString& relativePath, const QByteArray& content = {}) {
        const QString path = Path(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir data;
    QTemporaryDir files;
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
};

TEST_F(CollectionSwitchTest, TheSwitchIsOffUntilCheckedAndThenScansAgain) {
    for (const QString& file : {u"Heat-cd1.avi"_s, u"Heat-cd2.avi"_s, u"Heat-trailer.avi"_s,
                                u"Zodiac/VIDEO_TS/VIDEO_TS.IFO"_s}) {
        MakeFile(u"films/"_s + file);
    }
    // Stored records keep the start from looking anything up.
    for (const QString& key : {u"Heat-cd1.avi"_s, u"Zodiac"_s}) {
        store.WriteMovieValue(u"title"_s, key, key.section(u'-', 0, 0));
    }
    store.WriteSetting(u"dirs2scan"_s, Path(u"films"_s));

    auto controller = Start();
    const MainMenu& menu = controller->Window().Menu();
    QAction* entry = menu.settingsCollections;
    EXPECT_EQ(MenuCaption(*entry), u"Recognise Extras, Parts and Discs"_s);
    const QList<QAction*> entries = menu.settings->actions();
    // After "Use Local Information Files" and the TMDB key entry that follows it.
    EXPECT_EQ(entries.indexOf(entry), entries.indexOf(menu.settingsTmdbKey) + 1);
    EXPECT_EQ(entries.indexOf(menu.settingsTmdbKey), entries.indexOf(menu.settingsLocalInfo) + 1);
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    // Off, every movie file is listed, as without the switch.
    EXPECT_EQ(library.FilePaths(),
              (QStringList{Path(u"films/Heat-cd1.avi"_s), Path(u"films/Heat-cd2.avi"_s),
                           Path(u"films/Heat-trailer.avi"_s)}));

    // Checked: stored, and the rescan adds the disc and nothing else.
    entry->trigger();
    EXPECT_EQ(store.ReadSetting(u"mediacenter"_s), u"-1"_s);
    EXPECT_EQ(library.FilePaths().last(), Path(u"films/Zodiac"_s));
    EXPECT_EQ(library.Count(), 4);

    // A start with the switch stored on lists every movie once.
    controller.reset();
    store.WriteSetting(u"movies"_s, QString());
    controller = Start();
    EXPECT_TRUE(controller->Window().Menu().settingsCollections->isChecked());
    EXPECT_EQ(library.FilePaths(),
              (QStringList{Path(u"films/Heat-cd1.avi"_s), Path(u"films/Zodiac"_s)}));
    EXPECT_EQ(library.At(1).itemText, u"Zodiac"_s);

    // Unchecked: stored as "0"; what is listed stays.
    controller->Window().Menu().settingsCollections->trigger();
    EXPECT_EQ(store.ReadSetting(u"mediacenter"_s), u"0"_s);
    EXPECT_EQ(library.Count(), 2);
}

TEST_F(CollectionSwitchTest, APartListedAtTheLastExitIsSearchedWithoutItsMarker) {
    MakeFile(u"films/Ronin - part1.avi"_s);
    MakeFile(u"films/Ronin - part2.avi"_s);
    store.WriteSetting(u"dirs2scan"_s, Path(u"films"_s));
    store.WriteSetting(u"mediacenter"_s, u"-1"_s);
    store.WriteSetting(u"movies"_s, JoinList({Path(u"films/Ronin - part1.avi"_s)}));

    dialogs.AnswerInput(QString());
    auto controller = Start();

    EXPECT_EQ(library.FilePaths(), QStringList{Path(u"films/Ronin - part1.avi"_s)});
    // Listed again as the scan listed it, without the part marker.
    EXPECT_EQ(library.At(0).itemText, u"Ronin.avi"_s);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // As for any item, the search title drops the file type's letters ("Ronin." for "Ronin.avi").
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(
        u"We can't find information for the title 'Ronin.'"_s))
        << dialogs.shown().last().text.toStdString();
}

// The first movie is read at every start: an information file nested 60,000 deep once crashed
// the program there, so that it could not be started again to turn the files off.
TEST_F(CollectionSwitchTest, AStartThroughAFileNestedTooDeeplyWorksAndSoDoesTheNext) {
    MakeFile(u"films/Deep.avi"_s);
    MakeFile(u"films/Deep.nfo"_s, "<movie><title>Deep</title><plot>" +
                                      QByteArray("<i>").repeated(60000) +
                                      QByteArray("</i>").repeated(60000) + "</plot></movie>");
    store.WriteSetting(u"dirs2scan"_s, Path(u"films"_s));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        dialogs.AnswerInput(QString());  // the web finds nothing, so the title is asked for
        auto controller = Start();
        EXPECT_EQ(library.FilePaths(), QStringList{Path(u"films/Deep.avi"_s)});
        EXPECT_TRUE(store.ReadMovieValue(u"title"_s, u"Deep.avi"_s).isEmpty());
        EXPECT_TRUE(dialogs.Done());
    }
}

}  // namespace
}  // namespace flickshelf
