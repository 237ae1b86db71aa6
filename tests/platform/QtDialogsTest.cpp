// The real message and input boxes: title, buttons, icons, and texts shown as plain text, so a
// movie title or a file name that holds markup is never formatted.
#include "platform/qt/QtDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Holds tags and an entity, so formatting it would visibly change it.
const QString kMarkup = u"<b>Bold</b> &amp; <i>Night</i>.avi"_s;

// Hands the next modal box of type Box to `handle` once it shows; `handle` closes it.
template <typename Box>
void WhenShown(std::function<void(Box&)> handle) {
    // The dialog calls block in an event loop of their own, so the answer has to come from a timer
    // started before them. The application owns the timer, in case no box ever shows.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle = std::move(handle)] {
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            // Not a plain delete: the running lambda and the handler it holds belong to the
            // timer's connection.
            poll->deleteLater();
            // Stopped before the handler runs, so that a further tick can't handle the same box
            // twice.
            poll->stop();
            handle(*box);
        }
    });
    poll->start(5);
}

TEST(QtDialogsTest, MessageBoxesShowPlainTextWithTheirButtonsAndIcons) {
    const struct {
        bool yesNo;
        Dialogs::Icon icon;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {false, Dialogs::Icon::Information, QMessageBox::Information, QMessageBox::Ok},
        {false, Dialogs::Icon::Warning, QMessageBox::Warning, QMessageBox::Ok},
        {false, Dialogs::Icon::None, QMessageBox::NoIcon, QMessageBox::Ok},
        {true, Dialogs::Icon::Question, QMessageBox::Question, QMessageBox::Yes},
        {true, Dialogs::Icon::Information, QMessageBox::Information, QMessageBox::No},
    };
    QtDialogs dialogs(nullptr);
    for (const auto& c : cases) {
        // Names the case by number: a warning with only an OK button is 20, a question with Yes
        // and No is 41.
        SCOPED_TRACE(int(c.qtIcon) * 10 + int(c.yesNo));
        bool shown = false;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            shown = true;
            EXPECT_EQ(box.windowTitle(), u"Flickshelf"_s);
            EXPECT_EQ(box.text(), kMarkup);
            // text() returns the string as it was set, however it is drawn, so only the format
            // shows that the markup stays visible.
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), c.qtIcon);
            EXPECT_EQ(box.standardButtons(), c.yesNo
                                                 ? QMessageBox::Yes | QMessageBox::No
                                                 : QMessageBox::StandardButtons(QMessageBox::Ok));
            // The click closes the box, which lets the blocked call below return.
            box.button(c.answer)->click();
        });
        if (c.yesNo) {
            EXPECT_EQ(dialogs.AskYesNo(kMarkup, c.icon), c.answer == QMessageBox::Yes);
        } else {
            dialogs.ShowMessage(kMarkup, c.icon);
        }
        // Without this, a box that never showed would skip the handler's checks unnoticed.
        EXPECT_TRUE(shown);
    }
}

TEST(QtDialogsTest, InputBoxShowsItsPromptAsPlainTextAndGivesTheAnswer) {
    QtDialogs dialogs(nullptr);
    for (const bool accept : {true, false}) {
        bool shown = false;
        WhenShown<QInputDialog>([&](QInputDialog& box) {
            shown = true;
            EXPECT_EQ(box.windowTitle(), u"Flickshelf"_s);
            EXPECT_EQ(box.labelText(), kMarkup);
            const QList<QLabel*> labels = box.findChildren<QLabel*>();
            // Keeps the loop below from passing with nothing to check.
            EXPECT_FALSE(labels.isEmpty());
            for (const QLabel* label : labels) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
            EXPECT_EQ(box.textValue(), u"<i>default</i>"_s);
            // Set before a rejection too: a cancelled box must give the empty text, not what was
            // typed.
            box.setTextValue(u"An <b>answer</b>"_s);
            accept ? box.accept() : box.reject();
        });
        const QString answer = dialogs.InputBox(kMarkup, u"<i>default</i>"_s);
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, accept ? u"An <b>answer</b>"_s : QString());
    }
}

}  // namespace
}  // namespace flickshelf
