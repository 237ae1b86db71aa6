#include "ui/PosterDisplay.h"

#include "store/MovieRecord.h"
#include "ui/BgrColor.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <memory>
#include <utility>

#include <algorithm>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kContrastSampleX = 20;
constexpr int kContrastSampleY = 20;

// The image over white, as opaque as the list's background it is drawn on.
QImage Stretched(const QImage& source, QSize size) {
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::white);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted.rect(), source);
    return fitted;
}

// The image's size in the file, as it is shown: a quarter turn of its orientation swaps the
// sides.
QSize ShownSize(const QImageReader& reader, QSize stored) {
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed()
                                                                             : stored;
}

// `size` made to fit into `bound`, each side on its own (the poster is stretched to the list).
QSize Bounded(QSize size, QSize bound) {
    return size.boundedTo(bound);
}

// Reads an image no larger than `bound` on either side; a null image when it is no readable
// image or would need more than kPosterAllocationLimitMiB.
QImage DecodePoster(const QString& path, QSize bound) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kPosterAllocationLimitMiB);
    const QSize stored = reader.size();  // from the header, before any pixel is read
    const QSize shown = ShownSize(reader, stored);
    if (!stored.isValid() || Bounded(shown, bound) == shown) {
        return reader.read();
    }
    const QSize target = Bounded(shown, bound);
    if (reader.format() == "jpeg") {
        // Reduced while decoding: only the coefficients needed for the smaller picture.
        reader.setScaledSize(ShownSize(reader, target));
        return reader.read();
    }
    // Decoded whole, then reduced: a cheap step to twice the target, a smooth one to it.
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    if (image.width() > 2 * target.width() || image.height() > 2 * target.height()) {
        image = image.scaled(Bounded(image.size(), target * 2), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

PosterDisplay::PosterDisplay(SettingsStore& store, const MovieLibrary& library, MovieListView& list)
    : store_(store), library_(library), list_(list) {}

PosterDisplay::~PosterDisplay() {
    if (decoding_ != nullptr) {
        decoding_->wait();
        delete decoding_;
    }
}

void PosterDisplay::SwitchDisplay(bool on, int selectedPosition) {
    displayOn_ = on;
    if (!on) {
        ClearPoster();
    } else if (selectedPosition != 0) {
        ShowMoviePoster(selectedPosition - 1);
    }
}

void PosterDisplay::ShowMoviePoster(int index) {
    if (!displayOn_ || index < 0 || index >= library_.Count()) {
        return;
    }
    const QString path =
        store_.ReadMovieValue(kPictureValue, MovieKeyOf(library_.At(index).filePath));
    shows_.Replace([this, path] { ShowPosterFile(path); });
}

void PosterDisplay::ShowPosterFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ClearPoster();
        return;
    }
    FitPosterToList(path);
}

void PosterDisplay::FitPosterToList(const QString& path) {
    shows_.Drop();  // this poster replaces a waiting one
    const QFileInfo file(path);
    const Decoded wanted{path, file.lastModified(), file.size(), DecodeBound()};
    if (!source_.isNull() && wanted == decoded_) {
        ++generation_;  // a decoding still running was asked for before this one
        Fit();
        ContrastListText();
        return;
    }
    const QImageReader header(path);
    const QSize size = header.size();
    if (qint64{size.width()} * size.height() <= kPosterWindowThreadPixels) {
        ++generation_;
        Show(DecodePoster(path, wanted.bound), wanted);
        return;
    }
    ClearPoster();  // the poster shown belongs to another movie
    waiting_ = Request{wanted, ++generation_};
    if (decoding_ == nullptr) {
        StartWaitingDecode();
    }
}

void PosterDisplay::Show(const QImage& decoded, const Decoded& from) {
    if (decoded.isNull()) {
        ClearPoster();
        return;
    }
    source_ = decoded;
    decoded_ = from;
    Fit();
    ContrastListText();
}

void PosterDisplay::StartWaitingDecode() {
    const Request request = *std::exchange(waiting_, std::nullopt);
    auto result = std::make_shared<QImage>();
    decoding_ = QThread::create([result, path = request.wanted.path, bound = request.wanted.bound] {
        *result = DecodePoster(path, bound);
    });
    QObject::connect(decoding_, &QThread::finished, &context_, [this, result, request] {
        decoding_->deleteLater();
        decoding_ = nullptr;
        if (request.generation == generation_ && displayOn_) {
            Show(*result, request.wanted);
        }
        if (waiting_) {
            StartWaitingDecode();
        }
    });
    decoding_->start(QThread::LowPriority);
}

void PosterDisplay::ContrastListText() {
    if (fitted_.isNull()) {
        return;
    }
    // A list smaller than the sample point samples its nearest pixel.
    const int x = std::min(kContrastSampleX, fitted_.width() - 1);
    const int y = std::min(kContrastSampleY, fitted_.height() - 1);
    list_.SetForeColor(ContrastingBgr(BgrFromRgb(fitted_.pixel(x, y))));
}

void PosterDisplay::ClearPoster() {
    shows_.Drop();  // a poster waiting to be shown is no longer wanted either
    ++generation_;  // a poster still being decoded is no longer wanted
    waiting_.reset();
    source_ = QImage();
    decoded_ = {};
    fitted_ = QImage();
    list_.ClearBackgroundPicture();
    list_.SetForeColor(0);
}

void PosterDisplay::RefitToList() {
    if (!source_.isNull()) {
        Fit();
    }
}

QSize PosterDisplay::DecodeBound() const {
    const QSize limit(kPosterPixelLimit, kPosterPixelLimit);
    const QScreen* screen = list_.screen();
    if (screen == nullptr) {
        return limit;
    }
    const QSize screenPixels = screen->size() * screen->devicePixelRatio();
    // The list may be larger than it is now; it cannot show more than its screen.
    return screenPixels.expandedTo(list_.size() * list_.devicePixelRatioF()).boundedTo(limit);
}

void PosterDisplay::Fit() {
    const QSize size = list_.size();
    if (size.isEmpty()) {
        fitted_ = QImage();
        list_.ClearBackgroundPicture();
        return;
    }
    fitted_ = Stretched(source_, size);
    list_.SetBackgroundPicture(QPixmap::fromImage(fitted_));
}

}  // namespace flickshelf
