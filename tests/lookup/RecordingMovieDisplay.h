/*
 * Stands in for the window in lookup tests: it takes the calls meant for the movie list, the text
 * pane and the poster, and appends each as a line of text to one shared list. Because both
 * interfaces write to the same list, a test can compare the order of calls across them. Questions
 * about the tab, the caption and the selection are answered from public fields that a test sets
 * beforehand, and leave no entry.
 */
#pragma once

#include "lookup/MovieDisplay.h"
#include "lookup/PaneWriter.h"
#include "model/MovieLibrary.h"
#include "store/SettingsStore.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace flickshelf::test {

// A tab's name for failure messages.
inline const char* TabName(PaneTab tab) {
    // The last tab breaks out to the final return, so there is a result on every path without a
    // default label.
    switch (tab) {
        case PaneTab::Plot:
            return "Plot";
        case PaneTab::Cast:
            return "Cast";
        case PaneTab::Reviews:
            break;
    }
    return "Reviews";
}

// A pane block's name in the recorded calls.
inline QString BlockName(PaneBlock block) {
    switch (block) {
        case PaneBlock::TitleLine:
            return QStringLiteral("Title");
        case PaneBlock::RatingLine:
            return QStringLiteral("Rating");
        case PaneBlock::SynopsisBlock:
            return QStringLiteral("Synopsis");
        case PaneBlock::CastBlock:
            return QStringLiteral("Cast");
        case PaneBlock::PlotBlock:
            return QStringLiteral("Plot");
        case PaneBlock::ReviewsBlock:
            break;
    }
    return QStringLiteral("Reviews");
}

// A MovieDisplay and PaneWriter that records every call of both with its arguments, in order,
// as "Name(argument)". Its poster display reads the movie's "picture" as the window's does and
// records the path.
class RecordingMovieDisplay final : public MovieDisplay, public PaneWriter {
public:
    // Only references are kept, so the library and the store must outlive this object.
    RecordingMovieDisplay(const MovieLibrary& library, const SettingsStore& store)
        : library_(library), store_(store) {}

    QStringList calls;
    PaneTab tab = PaneTab::Plot;
    QString caption = QStringLiteral("Flickshelf");
    QSet<int> selected;

    void Record(const QString& name, const QString& argument = {}) {
        // A null argument gives the bare name, while an empty one that is not null gives a pair of
        // brackets: Title against Title(). Expected calls must keep the two apart.
        calls.append(argument.isNull() ? name : name + u'(' + argument + u')');
    }

    PaneTab CurrentTab() const override { return tab; }
    QString Caption() const override { return caption; }
    void SetCurrentPosition(int position) override {
        Record(QStringLiteral("SetCurrentPosition"), QString::number(position));
    }
    bool IsItemSelected(int position) const override { return selected.contains(position); }
    void SelectItem(int position) override {
        // The new selection replaces the old one, so after SelectItem(3) IsItemSelected holds for
        // 3 alone. SetCurrentPosition leaves the selection as it is.
        selected = {position};
        Record(QStringLiteral("SelectItem"), QString::number(position));
    }
    void SetListEnabled(bool enabled) override {
        Record(QStringLiteral("SetListEnabled"),
               enabled ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void FocusList() override { Record(QStringLiteral("FocusList")); }
    void Clear() override { Record(QStringLiteral("ClearPane")); }
    void WriteLoadingLine() override { Record(QStringLiteral("Loading")); }
    void WriteBlock(PaneBlock block, const QString& text) override {
        Record(BlockName(block), text);
    }
    void WriteNoPlotLine() override { Record(QStringLiteral("NoPlot")); }
    void ShowMoviePoster(int index) override {
        // The picture is read at the moment of the call, so the entry shows what was stored by
        // then. Movie 2 with a picture at /t/1.jpg gives Poster(2:/t/1.jpg), and with none stored
        // Poster(2:).
        const QString picture = store_.ReadMovieValue(QStringLiteral("picture"),
                                                      MovieKeyOf(library_.At(index).filePath));
        Record(QStringLiteral("Poster"), QString::number(index) + u':' + picture);
    }
    void RunTabSwitch() override { Record(QStringLiteral("TabSwitch")); }

private:
    const MovieLibrary& library_;
    const SettingsStore& store_;
};

}  // namespace flickshelf::test
