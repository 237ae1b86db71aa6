#include "model/MovieKeyIndex.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The index answers as a plain set of texts does, while it grows past what was reserved and
// after it was emptied: exact comparison, letter case and every character counting.
TEST(MovieKeyIndexTest, AnswersAsASetOfTextsDoes) {
    QStringList keys{u"a.avi"_s,
                     u"A.avi"_s,
                     u"a.AVI"_s,
                     u""_s,
                     u"Kelvin \u212A.avi"_s,
                     u"kelvin k.avi"_s,
                     u"stra\u00DFe.avi"_s,
                     u"strasse.avi"_s,
                     u"\U0001F3AC.avi"_s,
                     u"a.avi "_s};
    for (int number = 0; number < 3000; ++number) {
        keys.append(u"Movie %1.avi"_s.arg(number));
    }
    for (const qsizetype reserved : {0, 5, 10000}) {
        MovieKeyIndex index;
        index.Reserve(reserved);
        QSet<QString> reference;
        for (const QString& key : keys) {
            EXPECT_EQ(index.Insert(key), !reference.contains(key)) << key.toStdString();
            reference.insert(key);
            EXPECT_FALSE(index.Insert(key));  // a second time: there already
        }
        EXPECT_EQ(index.Size(), reference.size());
        // In the order added, in reverse and mixed with keys that are not there.
        QStringList asked = keys + QStringList{u"b.avi"_s, u"Movie 3000.avi"_s, u"a.av"_s};
        std::reverse_copy(keys.begin(), keys.end(), std::back_inserter(asked));
        std::vector<bool> expected;
        for (const QString& key : asked) {
            expected.push_back(reference.contains(key));
            EXPECT_EQ(index.Contains(key), expected.back()) << key.toStdString();
            EXPECT_FALSE(index.Contains(key + u'x'));
        }
        EXPECT_EQ(index.ContainsEach(asked), expected);
        EXPECT_EQ(index.ContainsEach({}), std::vector<bool>());
        index.Clear();
        EXPECT_FALSE(index.Contains(keys.first()));
        EXPECT_EQ(index.ContainsEach(keys.mid(0, 2)), (std::vector<bool>{false, false}));
        EXPECT_TRUE(index.Insert(keys.first()));
        EXPECT_TRUE(index.Contains(u"a.avi"_s));
    }
}

// Adding many keys at once answers and ends as adding them one by one, also when they are hashed
// on several threads: keys there already, keys twice in one batch (letter case counting),
// batches that grow the index.
TEST(MovieKeyIndexTest, InsertingManyAtOnceAgreesWithOneByOne) {
    QStringList first{u"a.avi"_s, u"A.avi"_s, u"a.avi"_s, u""_s, u"\U0001F3AC.avi"_s};
    QStringList second{u"A.avi"_s, u"b.avi"_s, u"b.avi"_s, u""_s, u"B.avi"_s};
    for (int number = 0; number < 2000; ++number) {
        (number % 3 == 0 ? first : second).append(u"Movie %1.avi"_s.arg(number % 1500));
    }
    MovieKeyIndex together;
    MovieKeyIndex hashedBeside;
    MovieKeyIndex oneByOne;
    for (const QStringList* batch : {&first, &second, &first}) {
        std::vector<bool> expected;
        for (const QString& key : *batch) {
            expected.push_back(oneByOne.Insert(key));
        }
        EXPECT_EQ(together.InsertEach({batch->begin(), batch->end()}), expected);
        EXPECT_EQ(together.Size(), oneByOne.Size());
        EXPECT_EQ(hashedBeside.InsertEach({batch->begin(), batch->end()}, ThreadShare{4, 0}),
                  expected);
    }
    EXPECT_EQ(together.InsertEach({}), std::vector<bool>());
    for (const QString& key : first + second) {
        EXPECT_TRUE(together.Contains(key));
    }
    EXPECT_FALSE(together.Contains(u"c.avi"_s));
}

}  // namespace
}  // namespace flickshelf
