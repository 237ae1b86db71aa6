#pragma once

#include <QString>
#include <QStringView>

namespace flickshelf {

// The sign of QStringView::compare ignoring letter case (negative, zero or positive), with a
// quick path for the ASCII characters that most file names consist of.
int CompareIgnoringCase(QStringView a, QStringView b);

// The order of a folder's entries: by name ignoring letter case, names that differ only in case
// by their exact text.
bool InNameOrder(const QString& a, const QString& b);

// A name prepared for sorting many names by InNameOrder: two keys compare as their names do, most
// pairs by one number. Views the name, which must outlive it unchanged.
class NameOrderKey {
public:
    explicit NameOrderKey(const QString& name);

    const QString& Name() const { return *name_; }
    friend bool operator<(const NameOrderKey& a, const NameOrderKey& b) {
        if (a.headIsAscii_ && b.headIsAscii_ && a.head_ != b.head_) {
            return a.head_ < b.head_;
        }
        return InNameOrder(*a.name_, *b.name_);
    }

private:
    const QString* name_;
    // The name's first eight units folded, one byte each, the first one highest, zeros after a
    // shorter name's end; only when they are all ASCII and none is NUL.
    quint64 head_ = 0;
    bool headIsAscii_ = true;
};

}  // namespace flickshelf
