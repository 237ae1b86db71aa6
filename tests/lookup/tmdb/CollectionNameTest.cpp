#include "lookup/tmdb/CollectionName.h"

#include "TmdbFixtures.h"

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

TEST(TitleAndYearOfNameTest, ReadsNamesAsCollectionsWriteThem) {
    const struct {
        QString name;
        TitleAndYear expected;
    } cases[] = {
        {u"Heat (1995).mkv"_s, {u"Heat"_s, 1995}},
        {u"Heat.1995.1080p.BluRay.x264-GROUP.mkv"_s, {u"Heat"_s, 1995}},
        {u"heat_1995_dvdrip.avi"_s, {u"heat"_s, 1995}},
        {u"The.Matrix.Reloaded.2003.mkv"_s, {u"The Matrix Reloaded"_s, 2003}},
        {u"The.Matrix.Reloaded.2003"_s, {u"The Matrix Reloaded"_s, 2003}},
        {u"2001 A Space Odyssey (1968)"_s, {u"2001 A Space Odyssey"_s, 1968}},
        {u"Blade Runner 2049 (2017)"_s, {u"Blade Runner 2049"_s, 2017}},
        {u"1917 (2019)"_s, {u"1917"_s, 2019}},
        {u"Alien [1979]"_s, {u"Alien"_s, 1979}},
        {u"Amélie.2001.FRENCH.720p.mkv"_s, {u"Amélie"_s, 2001}},
        {u"Se7en.1995.REMASTERED.mkv"_s, {u"Se7en"_s, 1995}},
        {u"Movie-cd1.avi"_s, {u"Movie"_s, std::nullopt}},
        // The year is never the whole title.
        {u"1917.mkv"_s, {u"1917"_s, std::nullopt}},
        {u"2012 (2009).avi"_s, {u"2012"_s, 2009}},
        // Without a year, the first technical tag ends the name; title words stay.
        {u"Heat.1080p.BluRay.x264-GROUP.mkv"_s, {u"Heat"_s, std::nullopt}},
        {u"The French Connection.mkv"_s, {u"The French Connection"_s, std::nullopt}},
        {u"Kill_Bill_Vol_1 part2.avi"_s, {u"Kill Bill Vol 1"_s, std::nullopt}},
        // Numbers that are no plausible year stay in the title.
        {u"Apollo 13.mkv"_s, {u"Apollo 13"_s, std::nullopt}},
        {u"Fahrenheit 451 (1966).mp4"_s, {u"Fahrenheit 451"_s, 1966}},
        {u"  Spaced   Out  (1999)  "_s, {u"Spaced Out"_s, 1999}},
        {u""_s, {u""_s, std::nullopt}},
    };
    for (const auto& c : cases) {
        const TitleAndYear read = TitleAndYearOfName(c.name);
        EXPECT_EQ(read.title, c.expected.title) << c.name.toStdString();
        EXPECT_EQ(read.year, c.expected.year) << c.name.toStdString();
    }
}

}  // namespace
}  // namespace flickshelf
