#include "library/NameOrder.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

int Sign(int value) {
    return (value > 0) - (value < 0);
}

int QtSign(const QString& a, const QString& b) {
    return Sign(a.compare(b, Qt::CaseInsensitive));
}

// Characters where a plain ASCII shortcut would go wrong: "_" and "[" lie between the capital
// and the small letters; the Kelvin sign folds to "k", the long s to "s"; the last is a
// surrogate pairs, the Deseret letters a pair of case partners.
const QStringList kAlphabet{u"a"_s,          u"A"_s,          u"k"_s,         u"K"_s,
                            u"s"_s,          u"S"_s,          u"_"_s,         u"["_s,
                            u"0"_s,          u" "_s,          u"."_s,         u"\u00E9"_s,
                            u"\u00C9"_s,     u"\u212A"_s,     u"\u017F"_s,    u"\u00DF"_s,
                            u"\U0001D400"_s, u"\U00010400"_s, u"\U00010428"_s};

TEST(NameOrderTest, IgnoringCaseOrdersAsQtDoes) {
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u""_s, u"a"_s},
        {u"abc"_s, u"ABC"_s},
        {u"ab"_s, u"abc"_s},
        {u"Movie Number 10 (1960).avi"_s, u"movie number 9 (1959).AVI"_s},
        {u"A.avi"_s, u"_.avi"_s},
        {u"z.avi"_s, u"[.avi"_s},
        {u"\u212A.avi"_s, u"k.avi"_s},
        {u"\u212A.avi"_s, u"l.avi"_s},
        {u"\u017Fa"_s, u"sa"_s},
        {u"\u017Fa"_s, u"ta"_s},
        {u"stra\u00DFe"_s, u"strasse"_s},
        {u"\u00E9t\u00E9"_s, u"\u00C9T\u00C9"_s},
        {u"caf\u00E9"_s, u"cafe"_s},
        {u"x\U0001D400"_s, u"xa"_s},
        {u"x\U0001D400"_s, u"x\U0001D401"_s},
        {u"abc\U00010400"_s, u"abc\U00010428"_s},
        {u"abc\U00010400 two"_s, u"ABC\U00010428 one"_s},
    };
    for (const auto& [a, b] : cases) {
        EXPECT_EQ(Sign(CompareIgnoringCase(a, b)), QtSign(a, b))
            << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(Sign(CompareIgnoringCase(b, a)), QtSign(b, a))
            << b.toStdString() << " / " << a.toStdString();
    }
}

TEST(NameOrderTest, IgnoringCaseAgreesWithQtOnMixedNames) {
    QRandomGenerator random(13);
    const auto name = [&] {
        QString text;
        const int length = random.bounded(9);
        for (int i = 0; i < length; ++i) {
            text += kAlphabet.at(random.bounded(static_cast<int>(kAlphabet.size())));
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString a = name();
        const QString b = name();
        ASSERT_EQ(Sign(CompareIgnoringCase(a, b)), QtSign(a, b))
            << a.toStdString() << " / " << b.toStdString();
    }
}

// Sorting by prepared keys orders as InNameOrder: names sharing their first eight units or not,
// shorter than eight, with non-ASCII characters in their first units or after them.
TEST(NameOrderTest, KeysCompareAsTheirNamesDo) {
    QRandomGenerator random(29);
    const QStringList starts{u""_s, u"movie"_s, u"Movie "_s, u"MOVIE 1"_s, u"movie 12"_s};
    QStringList names;
    for (int i = 0; i < 400; ++i) {
        QString name = starts.at(random.bounded(static_cast<int>(starts.size())));
        const int length = random.bounded(11);
        for (int j = 0; j < length; ++j) {
            name += kAlphabet.at(random.bounded(static_cast<int>(kAlphabet.size())));
        }
        names.append(name);
    }
    for (const QString& a : names) {
        for (const QString& b : names.mid(0, 60)) {
            ASSERT_EQ(NameOrderKey(a) < NameOrderKey(b), InNameOrder(a, b))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST(NameOrderTest, NamesEqualIgnoringCaseGoByTheirExactText) {
    EXPECT_TRUE(InNameOrder(u"A.avi"_s, u"a.avi"_s));
    EXPECT_FALSE(InNameOrder(u"a.avi"_s, u"A.avi"_s));
    EXPECT_FALSE(InNameOrder(u"a.avi"_s, u"a.avi"_s));
    EXPECT_TRUE(InNameOrder(u"a.avi"_s, u"B.avi"_s));
    EXPECT_TRUE(InNameOrder(u"_.avi"_s, u"A.avi"_s));
}

}  // namespace
}  // namespace flickshelf
