#include "ui/PosterDisplay.h"

#include "store/MovieRecord.h"
#include "ui/BgrColor.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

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

}  // namespace

PosterDisplay::PosterDisplay(SettingsStore& store, const MovieLibrary& library, MovieListView& list)
    : store_(store), library_(library), list_(list) {}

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
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ClearPoster();
        return;
    }
    FitPosterToList(path);
}

void PosterDisplay::FitPosterToList(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage loaded = reader.read();
    if (loaded.isNull()) {
        ClearPoster();
        return;
    }
    source_ = loaded;
    Fit();
    ContrastListText();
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
    source_ = QImage();
    fitted_ = QImage();
    list_.ClearBackgroundPicture();
    list_.SetForeColor(0);
}

void PosterDisplay::RefitToList() {
    if (!source_.isNull()) {
        Fit();
    }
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
