#pragma once

#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"
#include "ui/HeldWrites.h"
#include "ui/MovieListView.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QThread;

namespace flickshelf {

// A poster is decoded at no more pixels than the list can show: at most its screen's size in
// either direction and never more than this on a side. Larger images are reduced while they are
// decoded (JPEG) or right after (other formats); a poster of a lookup is far smaller.
inline constexpr int kPosterPixelLimit = 4096;
// What decoding one poster may allocate, in MiB: an image that would need more is no readable
// image. A 5,600 x 5,600 PNG, decoded whole before it is reduced, needs 120 MiB.
inline constexpr int kPosterAllocationLimitMiB = 160;
// A poster of more pixels than this (2,048 x 2,048) is decoded on a thread of its own, one at a
// time, and shown when it is ready: its decoding could hold the window up for hundreds of ms.
inline constexpr qint64 kPosterWindowThreadPixels = qint64{2048} * 2048;

// The selected movie's poster behind the movie list, stretched to the list's size, with the
// list's text colour chosen to contrast with it. The display can be switched off; the choice is
// the global setting "poster", which its owner stores.
class PosterDisplay {
public:
    PosterDisplay(SettingsStore& store, const MovieLibrary& library, MovieListView& list);
    ~PosterDisplay();
    PosterDisplay(const PosterDisplay&) = delete;
    PosterDisplay& operator=(const PosterDisplay&) = delete;

    // The state of "Show Movie Poster", without side effects (start-up sets it from the setting).
    bool IsDisplayOn() const { return displayOn_; }
    void SetDisplayOn(bool on) { displayOn_ = on; }
    // The switch as it changes: shows the poster of the selected movie (at a 1-based position, 0
    // for none) or clears the list at once.
    void SwitchDisplay(bool on, int selectedPosition);

    // Shows the poster stored for the movie at a 0-based index, or none: an empty "picture",
    // a path to nothing or to a folder, and a file that is no readable image all give none.
    // Nothing happens while the display is off.
    void ShowMoviePoster(int index);
    // While held (a batch), the poster asked for last is decoded and shown in the next event
    // pass and the ones asked for before it are never decoded; "picture" is read at once.
    // Reading the display's state shows the waiting poster first; holding ends with it shown.
    void HoldPosters(bool held) { shows_.SetHolding(held); }
    // Loads an image file and makes it the list's background, stretched to the list's size, then
    // ContrastListText. A file that is no readable image clears the poster. A large one clears it
    // at once and is shown once decoded, unless another poster was asked for meanwhile.
    void FitPosterToList(const QString& path);
    // True while a large poster is being decoded.
    bool IsDecoding() const {
        ShowWaiting();
        return decoding_ != nullptr;
    }
    // The list's text colour from pixel (20, 20) of the stretched poster: &HFFFFFF minus it.
    void ContrastListText();
    // No background, black list text.
    void ClearPoster();
    // Stretches the poster shown to the list's new size; the text colour stays. Nothing when no
    // poster is shown.
    void RefitToList();

    bool HasPoster() const {
        ShowWaiting();
        return !source_.isNull();
    }
    // The poster as fitted to the list, as the list draws it.
    const QImage& FittedPoster() const {
        ShowWaiting();
        return fitted_;
    }
    // The size it was decoded at, before the fit.
    QSize DecodedSize() const {
        ShowWaiting();
        return source_.size();
    }

private:
    // The file and the bound source_ was decoded from: showing it again decodes nothing.
    struct Decoded {
        QString path;
        QDateTime modified;
        qint64 bytes = -1;
        QSize bound;
        bool operator==(const Decoded&) const = default;
    };
    struct Request {
        Decoded wanted;
        int generation = 0;
    };

    // Shows the stored poster path, or none when it names no file.
    void ShowPosterFile(const QString& path);
    // Shows the poster still waiting while held, if any.
    void ShowWaiting() const { shows_.Apply(); }
    // The largest size a poster is decoded at: what the list's screen shows, within the limit.
    QSize DecodeBound() const;
    void Show(const QImage& decoded, const Decoded& from);
    void StartWaitingDecode();
    void Fit();

    SettingsStore& store_;
    const MovieLibrary& library_;
    MovieListView& list_;
    bool displayOn_ = true;
    QImage source_;  // as decoded, so every refit stretches the same picture
    QImage fitted_;  // stretched to the list's size
    Decoded decoded_;
    // Each poster asked for counts up; a decoding that ends under another number is dropped.
    int generation_ = 0;
    QThread* decoding_ = nullptr;
    std::optional<Request> waiting_;  // the latest large poster asked for during a decoding
    QObject context_;                 // ends the decodings' connections with the display
    mutable HeldWrites shows_;        // the poster shown while held
};

}  // namespace flickshelf
