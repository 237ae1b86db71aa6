// The table of a movie's fields, against the record layout that stored data relies on.
#include "model/MovieFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(MovieFieldsTest, RowsNameEveryStoredValueOnceInTheLookupsOrder) {
    QStringList names;
    std::vector<QString MovieCache::*> cacheMembers;
    std::vector<std::optional<QString> FoundRecord::*> recordMembers;
    for (const MovieField& field : kMovieFields) {
        names.append(field.valueName);
        if (!IsPosterField(field)) {
            EXPECT_EQ(std::count(cacheMembers.begin(), cacheMembers.end(), field.cacheMember), 0);
            EXPECT_EQ(std::count(recordMembers.begin(), recordMembers.end(), field.recordMember),
                      0);
            cacheMembers.push_back(field.cacheMember);
            recordMembers.push_back(field.recordMember);
            EXPECT_TRUE(field.paneBlock) << field.valueName.toStdString();
            EXPECT_GT(field.lengthLimit, 0) << field.valueName.toStdString();
        }
    }
    EXPECT_EQ(names, (QStringList{u"title"_s, u"rating"_s, u"synopsis"_s, u"cast"_s, u"picture"_s,
                                  u"plot"_s, u"reviews"_s}));
    // A member of the cache or of the found record without its row would be neither stored nor
    // shown: each one has exactly one.
    EXPECT_EQ(cacheMembers.size() * sizeof(QString), sizeof(MovieCache));
    EXPECT_EQ(
        recordMembers.size() * sizeof(std::optional<QString>) + sizeof(std::optional<FoundPoster>),
        sizeof(FoundRecord));
}

TEST(MovieFieldsTest, ListShowsTitleAndRatingAndEachTabItsLastSection) {
    // The names the store's index of shown values is made over; stores on disk hold it so.
    EXPECT_EQ(ListedValueNames(), (QStringList{u"title"_s, u"rating"_s}));
    EXPECT_EQ(SectionFieldOf(PaneTab::Plot).valueName, u"plot"_s);
    EXPECT_EQ(SectionFieldOf(PaneTab::Cast).valueName, u"cast"_s);
    EXPECT_EQ(SectionFieldOf(PaneTab::Reviews).valueName, u"reviews"_s);
}

}  // namespace
}  // namespace flickshelf
