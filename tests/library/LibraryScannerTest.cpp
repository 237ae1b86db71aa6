/*
 * Drives LibraryScanner over folder trees on disk, with settings kept in memory, scripted dialogs
 * and window callbacks that write down what they are told. A scan walks a folder, appends the
 * movies whose names are new to the library, stores the folder under "dirs2scan" and the new paths
 * under "movies", and unless silent asks whether to run a batch. A batch clicks through the
 * library one position at a time. Tests queue the dialog answers before the call that needs them,
 * then compare the library, the settings and the order of events.
 */
#include "library/LibraryScanner.h"

#include "library/FolderWalk.h"

#include "InMemoryKeyValueStore.h"
#include "MovieTree.h"
#include "ScriptedDialogs.h"
#include "store/JoinedList.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The count is that of the whole library after the scan, not of the movies just added. The line
// breaks are part of the compared text.
QString Question(int count) {
    return u"Do you want to grab the information for all "_s + QString::number(count) +
           u" movies right now?\r\n\r\nThis could take a while..."_s;
}

class LibraryScannerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a tree that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(tree.IsValid()); }

    QString Setting(const QString& name) const { return store.ReadSetting(name); }
    QStringList Paths() const { return library.FilePaths(); }
    // Appends a movie as the rebuild from the store would.
    void HaveMovie(const QString& path) { library.Append(path, MovieKeyOf(path)); }
    // A failing ASSERT returns from this helper only; the calling test is marked as failed but
    // goes on.
    void AddFiles(const QStringList& relatives) {
        for (const QString& relative : relatives) {
            ASSERT_TRUE(tree.AddFile(relative));
        }
    }

    // Members are built in the order they are declared, and later ones use earlier ones: the
    // poster folder needs the tree, the store its backend, and the scanner nearly everything above
    // it. The scanner stays last, so it is also destroyed first.
    test::MovieTree tree;
    // Only a path at this point; the tests check that a successful scan creates the folder and a
    // refused one does not.
    QString posterFolder = tree.Path(u"data/Thumbs/"_s);
    PosterStore posters{posterFolder};
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;

    // What the window saw, in order: "caption:<text>", "pump", "click:<position>", "clear".
    QStringList events;
    // On by default, so "clear" shows up in the events only in tests that switch it off.
    bool posterDisplayOn = true;
    // Runs inside a batch turn, which lets a test change the library or call the scanner again
    // halfway through.
    std::function<void(int)> onClick;
    QList<bool> batchStates;  // what the window was told about a running batch

    LibraryScanner scanner{
        store,
        library,
        dialogs,
        [this] { events.append(u"pump"_s); },
        posters,
        {.setCaption = [this](const QString& caption) { events.append(u"caption:"_s + caption); },
         .itemClick =
             [this](int position) {
                 events.append(u"click:"_s + QString::number(position));
                 // Calling an empty std::function throws, and most tests set no hook.
                 if (onClick) {
                     onClick(position);
                 }
             },
         .isPosterDisplayOn = [this] { return posterDisplayOn; },
         .clearPoster = [this] { events.append(u"clear"_s); },
         .batchRunningChanged = [this](bool running) { batchStates.append(running); }}};
};

TEST_F(LibraryScannerTest, SilentScanAppendsNewMoviesAndStoresThem) {
    AddFiles({u"b.avi"_s, u"A.AVI"_s, u"notes.txt"_s, u".hidden.avi"_s, u"sub/c.avi"_s,
              u".secret/d.avi"_s});

    scanner.ScanFolder(tree.Root(), true);

    // The root's files come first, in name order without regard to case, then those of the
    // subfolder.
    const QStringList added{tree.Path(u"A.AVI"_s), tree.Path(u"b.avi"_s),
                            tree.Path(u"sub/c.avi"_s)};
    EXPECT_EQ(Paths(), added);
    EXPECT_EQ(library.ItemTexts(), (QStringList{u"A.AVI"_s, u"b.avi"_s, u"c.avi"_s}));
    EXPECT_EQ(Setting(u"dirs2scan"_s), tree.Root());
    EXPECT_EQ(Setting(u"movies"_s), JoinList(added));
    EXPECT_TRUE(QFileInfo(posterFolder).isDir());
    // The resting caption is set even by a silent scan; no "pump" or "click" means that no batch
    // ran.
    EXPECT_EQ(events, QStringList{u"caption:Flickshelf"_s});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LibraryScannerTest, SkipsNamesAlreadyListedWhateverTheirFolder) {
    HaveMovie(u"/elsewhere/known.avi"_s);
    // The root is walked before its subfolders, then "deep", "one" and "two". "deep/known.avi"
    // falls to the movie held from elsewhere, and "two/twice.avi" to the file of that name found
    // just before it in the same scan.
    AddFiles({u"deep/known.avi"_s, u"Known.avi"_s, u"one/twice.avi"_s, u"two/twice.avi"_s});

    scanner.ScanFolder(tree.Root(), true);

    // Letter case counts: "Known.avi" is another name (and shares the record of "known.avi").
    EXPECT_EQ(Paths(), (QStringList{u"/elsewhere/known.avi"_s, tree.Path(u"Known.avi"_s),
                                    tree.Path(u"one/twice.avi"_s)}));
    // Only what this scan added is stored; the movie that was there before is not part of the
    // value.
    EXPECT_EQ(Setting(u"movies"_s),
              JoinList({tree.Path(u"Known.avi"_s), tree.Path(u"one/twice.avi"_s)}));
}

// A scan appends its new movies to the library in one go, and the library ends as appending them
// file by file in the walk's order would leave it: the same entries, item texts and order.
TEST_F(LibraryScannerTest, ScanAppendsItsNewMoviesInOneGoAsFileByFileWould) {
    HaveMovie(u"/elsewhere/known.avi"_s);
    AddFiles({u"b.avi"_s, u"A.AVI"_s, u"known.avi"_s, u"Known.avi"_s, u"one/twice.avi"_s,
              u"two/twice.avi"_s, u"two/z.avi"_s, u"one/deeper/y.avi"_s, u"notes.txt"_s});
    // A second library, filled one file at a time, serves as the model for the result.
    MovieLibrary fileByFile;
    fileByFile.Append(u"/elsewhere/known.avi"_s, u"known.avi"_s);
    const std::optional<QList<MovieFolder>> walked = WalkMovieFolders(tree.Root());
    ASSERT_TRUE(walked);
    for (const MovieFolder& folder : *walked) {
        for (const QString& name : folder.movieFiles) {
            // Asked anew for each file, after the earlier appends, so a name that occurs twice in
            // one walk is taken only the first time.
            if (!fileByFile.ContainsMovieKey(name)) {
                fileByFile.Append(ChildPath(folder.path, name), name);
            }
        }
    }
    // Connected after HaveMovie, so that only the scan's own appends are recorded.
    QList<std::pair<int, int>> appended;
    QObject::connect(&library, &MovieLibrary::EntriesAppended, [&appended](int first, int count) {
        appended.append({first, count});
    });

    scanner.ScanFolder(tree.Root(), true);

    EXPECT_EQ(Paths(), fileByFile.FilePaths());
    EXPECT_EQ(library.ItemTexts(), fileByFile.ItemTexts());
    for (int index = 0; index < library.Count(); ++index) {
        EXPECT_EQ(library.At(index).subItems, QStringList());
        EXPECT_TRUE(library.ContainsMovieKey(MovieKeyOf(library.At(index).filePath)));
    }
    EXPECT_EQ(library.Count(), 7);
    // One signal for the whole scan. Index 0 is the movie held before, so the new ones start at 1,
    // and there are six: A.AVI, b.avi, Known.avi, one/twice.avi, two/z.avi and one/deeper/y.avi.
    EXPECT_EQ(appended, (QList<std::pair<int, int>>{{1, 6}}));
    EXPECT_EQ(Setting(u"movies"_s), JoinList(Paths().mid(1)));
}

TEST_F(LibraryScannerTest, SecondScanOfAFolderAddsNothingAndStillAsksWithTheFullCount) {
    AddFiles({u"a.avi"_s, u"b.avi"_s});
    HaveMovie(u"/old/z.avi"_s);
    scanner.ScanFolder(tree.Root(), true);
    // Drops the caption of the first scan, so that the check below sees the second one alone.
    events.clear();

    dialogs.AnswerYesNo(false);
    scanner.ScanFolder(tree.Root(), false);

    EXPECT_EQ(library.Count(), 3);
    // The same folder scanned twice is stored once.
    EXPECT_EQ(Setting(u"dirs2scan"_s), tree.Root());
    // The first scan had stored two paths here; a scan that finds nothing new overwrites them with
    // an empty list.
    EXPECT_EQ(Setting(u"movies"_s), QString());
    ASSERT_EQ(dialogs.shown().size(), 1);
    // One old movie and two from the first scan: the question comes even though this scan added
    // none.
    EXPECT_EQ(dialogs.shown()[0].text, Question(3));
    EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(events, QStringList{u"caption:Flickshelf"_s});  // No: no batch
}

TEST_F(LibraryScannerTest, FolderWithTrailingSeparatorIsAnotherEntryWithoutDoubledSeparators) {
    AddFiles({u"a.avi"_s, u"sub/b.avi"_s});
    const QString withSeparator = tree.Root() + QDir::separator();

    scanner.ScanFolder(withSeparator, true);
    EXPECT_EQ(Paths(), (QStringList{tree.Path(u"a.avi"_s), tree.Path(u"sub/b.avi"_s)}));

    scanner.ScanFolder(tree.Root(), true);
    // The second scan meets the same file names, so nothing is added twice.
    EXPECT_EQ(library.Count(), 2);
    // Stored folders are told apart by their text, so one trailing separator makes a second entry.
    EXPECT_EQ(Setting(u"dirs2scan"_s), JoinList({withSeparator, tree.Root()}));
}

TEST_F(LibraryScannerTest, YesRunsTheBatchOverTheWholeLibraryThenRestsTheCaption) {
    HaveMovie(u"/old/z.avi"_s);
    AddFiles({u"a.avi"_s});
    posterDisplayOn = false;
    dialogs.AnswerYesNo(true);

    scanner.ScanFolder(tree.Root(), false);

    EXPECT_EQ(dialogs.shown()[0].text, Question(2));
    // Each turn sets the caption, pumps, clicks and then clears the poster, as the display is off.
    // Positions count from 1. The last caption belongs to the scan, since the batch variant it
    // runs does not reset the caption itself.
    EXPECT_EQ(events,
              (QStringList{u"caption:Flickshelf - Grabbing movie information... (1/2) 50%"_s,
                           u"pump"_s, u"click:1"_s, u"clear"_s,
                           u"caption:Flickshelf - Grabbing movie information... (2/2) 100%"_s,
                           u"pump"_s, u"click:2"_s, u"clear"_s, u"caption:Flickshelf"_s}));
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(LibraryScannerTest, AFolderThatCannotBeReadIsSkippedAndReportedOnlyWhenAsked) {
    const QString missing = tree.Path(u"gone"_s);
    // This folder exists and can be listed, but the bar in its path keeps it out of a joined list.
    // The scanner treats it like the missing one.
    AddFiles({u"bar|folder/a.avi"_s});
    const QString unstorable = tree.Path(u"bar|folder"_s);

    scanner.ScanFolder(missing, true);
    scanner.ScanFolder(unstorable, true);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // One message for each of the two scans below that are not silent; the silent ones above
    // needed none.
    dialogs.ExpectMessage();
    dialogs.ExpectMessage();
    scanner.ScanFolder(missing, false);
    scanner.ScanFolder(unstorable, false);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, u"The folder '"_s + missing + u"' cannot be read."_s);
    EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown()[1].text.contains(unstorable));
    EXPECT_EQ(backend.TotalWrites(), 0);  // neither "dirs2scan" nor "movies"
    EXPECT_FALSE(QFileInfo::exists(posterFolder));
    EXPECT_TRUE(library.IsEmpty());
    // Not even the resting caption is set: a refused scan ends before it touches the window, the
    // settings, the library or the poster folder.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LibraryScannerTest, RescanVisitsStoredFoldersInOrderSkippingVanishedOnes) {
    AddFiles({u"one/a.avi"_s, u"two/b.avi"_s});
    // The missing folder stands in the middle, so that the one after it shows the rescan goes on.
    const QString stored =
        JoinList({tree.Path(u"one"_s), tree.Path(u"gone"_s), tree.Path(u"two"_s)});
    store.WriteSetting(u"dirs2scan"_s, stored);

    scanner.RescanStoredFolders();

    EXPECT_EQ(Paths(), (QStringList{tree.Path(u"one/a.avi"_s), tree.Path(u"two/b.avi"_s)}));
    // A vanished folder stays in the setting, so a later rescan tries it again.
    EXPECT_EQ(Setting(u"dirs2scan"_s), stored);
    EXPECT_EQ(Setting(u"movies"_s), tree.Path(u"two/b.avi"_s));  // what the last scan added
}

TEST_F(LibraryScannerTest, AddMoviesScansThePickedFolderUnlessCancelled) {
    AddFiles({u"a.avi"_s});
    // An empty path is how the folder dialog reports that it was cancelled; no scan follows and no
    // question is asked.
    dialogs.AnswerFolder(QString());
    scanner.AddMovies();
    EXPECT_TRUE(library.IsEmpty());

    dialogs.AnswerFolder(tree.Root());
    // AddMovies scans without being silent, so the question needs an answer here.
    dialogs.AnswerYesNo(false);
    scanner.AddMovies();
    EXPECT_EQ(Paths(), QStringList{tree.Path(u"a.avi"_s)});
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(LibraryScannerTest, BatchOverEightMoviesShowsEachTurnThenTheClosingMessage) {
    for (int i = 0; i < 8; ++i) {
        HaveMovie(u"/m/"_s + QString::number(i) + u".avi"_s);
    }
    dialogs.ExpectMessage();

    scanner.BatchGrab(BatchVariant::UpdateAll);

    QStringList expected;
    // Halves go to the even neighbour: 1/8 is 12.5 and shows 12, 3/8 is 37.5 and shows 38, 5/8 is
    // 62.5 and shows 62, 7/8 is 87.5 and shows 88. Plain rounding up would give 13 and 63.
    const int percents[] = {12, 25, 38, 50, 62, 75, 88, 100};
    for (int i = 0; i < 8; ++i) {
        expected << u"caption:Flickshelf - Grabbing movie information... ("_s +
                        QString::number(i + 1) + u"/8) "_s + QString::number(percents[i]) + u'%'
                 << u"pump"_s << u"click:"_s + QString::number(i + 1);
    }
    // Unlike the variant run after a scan, the update variant resets the caption itself and then
    // shows a closing message.
    expected << u"caption:Flickshelf"_s;
    EXPECT_EQ(events, expected);  // the update variant never clears the poster
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"IMDB information has been gathered for all movies!"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Information);
}

TEST_F(LibraryScannerTest, UpdateOverAnEmptyLibraryShowsTheMessageAtOnce) {
    dialogs.ExpectMessage();
    scanner.BatchGrab(BatchVariant::UpdateAll);
    // With no movies there are no turns, so no percentage is worked out and only the closing steps
    // remain.
    EXPECT_EQ(events, QStringList{u"caption:Flickshelf"_s});
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(LibraryScannerTest, ScanVariantClearsThePosterOnlyWhileTheDisplayIsOff) {
    HaveMovie(u"/m/a.avi"_s);
    HaveMovie(u"/m/b.avi"_s);
    // The click of turn 1 leaves the display on and that of turn 2 switches it off.
    onClick = [this](int position) { posterDisplayOn = position == 1; };  // switched off mid-batch

    scanner.BatchGrab(BatchVariant::AfterScan);

    // The display state is read after the click of each turn, so only the second turn clears the
    // poster.
    EXPECT_EQ(events.count(u"clear"_s), 1);
    EXPECT_EQ(events.last(), u"clear"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LibraryScannerTest, BatchTurnsAreFixedAtTheStartWhileTheCountIsReadEachTurn) {
    HaveMovie(u"/m/a.avi"_s);
    HaveMovie(u"/m/b.avi"_s);
    onClick = [this](int position) {
        if (position == 1) {
            // The library grows to three while the first of two turns is under way.
            HaveMovie(u"/m/c.avi"_s);
        }
    };

    scanner.BatchGrab(BatchVariant::AfterScan);

    // The second caption reads 2/3 and 67%, because the count is fetched anew, yet the third movie
    // gets no turn: the number of turns was set to two at the start.
    EXPECT_EQ(events,
              (QStringList{u"caption:Flickshelf - Grabbing movie information... (1/2) 50%"_s,
                           u"pump"_s, u"click:1"_s,
                           u"caption:Flickshelf - Grabbing movie information... (2/3) 67%"_s,
                           u"pump"_s, u"click:2"_s}));
}

TEST_F(LibraryScannerTest, BatchSkipsTurnsPastALibraryThatShrank) {
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        HaveMovie(u"/m/"_s + name + u".avi"_s);
    }
    onClick = [this](int position) {
        if (position == 2) {
            // Empties the library during turn 2 of 4, so that the positions 3 and 4 no longer
            // exist.
            library.Clear();
        }
    };
    dialogs.ExpectMessage();

    scanner.BatchGrab(BatchVariant::UpdateAll);

    // Turns 3 and 4 still fall within the fixed number but are passed over without a click; the
    // batch then closes in the usual way.
    EXPECT_EQ(events.filter(u"click:"_s), (QStringList{u"click:1"_s, u"click:2"_s}));
    EXPECT_EQ(events.last(), u"caption:Flickshelf"_s);
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(LibraryScannerTest, ScansAndBatchesAreRefusedWhileABatchRuns) {
    AddFiles({u"new.avi"_s});
    HaveMovie(u"/m/a.avi"_s);
    bool runningInside = false;
    // Each call comes from within a running turn, as it would when the pump lets the user reach a
    // menu. No dialog answers are queued, because a refused call must not show a dialog.
    onClick = [&](int) {
        runningInside = scanner.IsBatchRunning();
        scanner.ScanFolder(tree.Root(), false);  // would ask a question
        scanner.AddMovies();                     // would pick a folder
        scanner.BatchGrab(BatchVariant::UpdateAll);
    };

    scanner.BatchGrab(BatchVariant::AfterScan);

    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(scanner.IsBatchRunning());
    // One start and one end: the refused inner batch reports neither, or the window would take the
    // outer one for finished too early.
    EXPECT_EQ(batchStates, (QList<bool>{true, false}));
    // "new.avi" lies ready in the folder, so a scan that was let through would make this 2.
    EXPECT_EQ(library.Count(), 1);
    EXPECT_EQ(events.filter(u"click:"_s).size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace
}  // namespace flickshelf
