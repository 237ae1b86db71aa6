// The two sources of the files beside a movie, as the sources after the first one see them.
#include "lookup/local/LocalRecordSource.h"
#include "lookup/local/LocalTitlePageSource.h"

#include "InMemoryKeyValueStore.h"
#include "RecordingMovieDisplay.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

class CannedFiles final : public LocalInformationSource {
public:
    LocalInformation Find(const QString&) const override { return answer; }
    LocalInformation answer;
};

class LocalSourcesTest : public ::testing::Test {
protected:
    test::InMemoryKeyValueStore backend;
    SettingsStore store{backend};
    MovieLibrary library;
    test::RecordingMovieDisplay pane{library, store};
    CannedFiles files;
    LocalRecordSource record{files};
    LocalTitlePageSource titlePage{pane};
    MovieLookup lookup{0, u"/movies/Heat.mkv"_s, u"Heat.mkv"_s, u"Heat"_s};
};

TEST_F(LocalSourcesTest, FileNamingTheTitlePageIsNotedForTheSourcesAfterTheRecord) {
    files.answer.file.titlePageAddress = u"http://www.imdb.com/title/tt0113277/"_s;

    EXPECT_TRUE(record.Find(lookup).IsEmpty());
    EXPECT_EQ(lookup.knownTitlePage, u"http://www.imdb.com/title/tt0113277/"_s);
    EXPECT_TRUE(pane.calls.isEmpty());

    const SourceAnswer answer = titlePage.Find(lookup);
    EXPECT_EQ(answer.titlePageAddress, u"http://www.imdb.com/title/tt0113277/"_s);
    EXPECT_FALSE(answer.record);
    EXPECT_EQ(pane.calls, (QStringList{u"ClearPane"_s, u"Loading"_s}));
}

TEST_F(LocalSourcesTest, WholeRecordComesWithThePosterFileBesideTheMovie) {
    files.answer.file.record = FoundRecord{.title = u"Heat (1995)"_s};
    files.answer.posterFile = u"/movies/Heat-poster.jpg"_s;

    const SourceAnswer answer = record.Find(lookup);
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->title, u"Heat (1995)"_s);
    EXPECT_EQ(answer.record->poster, (FoundPoster{.kind = FoundPoster::Kind::LocalFile,
                                                  .location = u"/movies/Heat-poster.jpg"_s}));
    EXPECT_FALSE(lookup.knownTitlePage);

    // Nothing beside the movie: both stay silent.
    files.answer = {};
    EXPECT_TRUE(record.Find(lookup).IsEmpty());
    EXPECT_TRUE(titlePage.Find(lookup).IsEmpty());
    EXPECT_TRUE(pane.calls.isEmpty());
}

}  // namespace
}  // namespace flickshelf
