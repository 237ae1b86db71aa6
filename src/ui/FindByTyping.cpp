#include "ui/FindByTyping.h"

#include "ui/MovieListView.h"

#include <QKeyEvent>

#include <algorithm>

#include <utility>

namespace flickshelf {
namespace {

// True when every character of a text prints.
bool IsPrintable(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar character) { return character.isPrint(); });
}

// The printable characters of a key, or the empty text for keys that type nothing (arrows,
// Enter, Backspace) and for shortcuts.
QString TypedCharacters(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    QString text = event.text();
    return IsPrintable(text) ? text : QString();
}

// Keys that only change what the next key types (a held Shift, a dead accent, a lock): they are
// neither typing nor another key.
bool IsModifierOrDeadKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Mode_switch:
        case Qt::Key_Multi_key:
            return true;
        default:
            return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

}  // namespace

FindByTyping::FindByTyping(Services services)
    : list_(services.list),
      canSelectMovie_(std::move(services.canSelectMovie)),
      goToMovie_(std::move(services.goToMovie)),
      search_(std::move(services.clock)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kShowDelayMs);
    connect(&pause_, &QTimer::timeout, this, &FindByTyping::ShowPendingMovie);
    list_.installEventFilter(this);
    connect(&list_, &MovieListView::InputMethodText, this, [this](const QString& text) {
        if (IsPrintable(text)) {
            Typed(text);
        }
    });
    // A click chooses another movie: the one found by typing is not shown after it.
    connect(&list_, &MovieListView::ItemClick, this, [this] {
        pause_.stop();
        pending_ = 0;
    });
}

bool FindByTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &list_ && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (IsModifierOrDeadKey(key.key())) {
            return QObject::eventFilter(watched, event);
        }
        const QString characters = TypedCharacters(key);
        if (!characters.isEmpty()) {
            Typed(characters);
            return true;
        }
        // Any other key acts on the movie found, as if the pause had come: Down after typing
        // goes on from it.
        if (pending_ != 0) {
            ShowPendingMovie();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FindByTyping::Typed(const QString& characters) {
    if (!canSelectMovie_()) {
        search_.Reset();
        return;
    }
    const std::optional<int> found =
        search_.Type(characters, list_.SelectedPosition() - 1, list_.FoldedTexts());
    if (!found) {
        return;
    }
    pending_ = *found + 1;
    list_.Select(pending_);
    list_.EnsureVisible(pending_);
    pause_.start();
}

void FindByTyping::ShowPendingMovie() {
    pause_.stop();
    const int position = std::exchange(pending_, 0);
    if (position > 0 && position <= list_.Count() && canSelectMovie_()) {
        goToMovie_(position);
    }
}

}  // namespace flickshelf
