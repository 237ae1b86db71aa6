// The window as assistive technologies read it through Qt's accessibility: the label-buttons'
// roles, names, actions and states, what their press action does, the events of the highlight
// frame and the tabs, and the focus frame around the control that takes the keys.
#include "ui/MainController.h"

#include "InMemoryKeyValueStore.h"
#include "RecordingAccessibleBridge.h"
#include "ScriptedDialogs.h"
#include "store/JoinedList.h"
#include "ui/FocusIndicator.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// Starts a real MainController over an in-memory store of three movies and examines its widgets
// from outside, through the interfaces Qt hands to assistive technologies. SetUp fills the store
// before Load() reads it and empties the event log once the window is shown. The tests then act by
// press actions or by keys sent to the list, and compare two things: the state an interface
// reports now and the events that Heard() collected on the way. That log is shared, so a test
// clears it between steps when an earlier event could pass for a later one.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList paths;
        for (const QString& name : {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}) {
            // Records are kept under the bare file name while the list holds full paths: "Alpha"
            // gives the key "Alpha.avi" and the path "/movies/Alpha.avi".
            const QString key = name + u".avi"_s;
            paths << u"/movies/"_s + key;
            store.WriteMovieValue(u"title"_s, key, name);
            store.WriteMovieValue(u"rating"_s, key, u"7.5"_s);
            store.WriteMovieValue(u"synopsis"_s, key, u"About "_s + name);
            store.WriteMovieValue(u"cast"_s, key, u"Someone.......Somebody\r\n"_s);
        }
        store.WriteSetting(u"movies"_s, JoinList(paths));
        PageFetcherOptions fetcher;
        // The fetcher asks this function for its environment variables, so the proxy settings of
        // the machine running the tests have no say. Upper or lower case http_proxy leads to a
        // local port, and other names read as unset.
        fetcher.environment = [](const QString& name) {
            return name.compare(u"http_proxy"_s, Qt::CaseInsensitive) == 0 ? u"http://127.0.0.1:9"_s
                                                                           : QString();
        };
        controller = std::make_unique<MainController>(
            store, library, dialogs,
            MainController::Options{
                .userDataFolder = data.path(), .homePage = {}, .fetcher = fetcher, .random = [] {
                    // A fixed draw makes RANDOM predictable: 0.99 lies in the last third of the
                    // range, which with three movies has to give position 3.
                    return 0.99;
                }});
        controller->Load();
        controller->Window().show();
        // Loading and showing may announce things too. They are dropped here, so that WasHeard()
        // can't be satisfied by the start.
        Heard().clear();
    }
    // Runs even when a test ended early at an ASSERT, so the dialog script is checked each time.
    void TearDown() override { EXPECT_TRUE(dialogs.Done()); }

    MainWindow& Window() { return controller->Window(); }

    // EXPECT records a missing interface but doesn't leave the function, so null still reaches the
    // caller; the tests that go on to use the pointer several times ASSERT it first. The interface
    // belongs to Qt's cache and must not be deleted.
    static QAccessibleInterface* Accessible(QObject* object) {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Goes through the action interface, with no mouse event involved. The ASSERT ends only this
    // helper, not the test that called it.
    static void Press(QObject* object) {
        QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
        ASSERT_NE(actions, nullptr);
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    static std::vector<test::AccessibleAnnouncement>& Heard() {
        return test::AccessibleAnnouncements();
    }
    // Looks for one match of both type and object. Order and repetition don't count, so an event
    // announced twice passes as well.
    static bool WasHeard(QAccessible::Event type, QObject* object) {
        for (const test::AccessibleAnnouncement& event : Heard()) {
            if (event.type == type && event.object == object) {
                return true;
            }
        }
        return false;
    }

    QTemporaryDir data;
    test::InMemoryKeyValueStore backend;
    // Built over the backend, which therefore has to be declared before it.
    SettingsStore store{backend};
    MovieLibrary library;
    test::ScriptedDialogs dialogs;
    // Declared last so that it is destroyed first, while the store, library and dialogs it was
    // given still exist.
    std::unique_ptr<MainController> controller;
};

TEST_F(AccessibilityTest, LabelButtonsAreButtonsAndTabsNamedByTheirCaptions) {
    const ButtonLabels& labels = Window().Labels();
    struct Expected {
        ClickableLabel* label;
        QString name;
        QAccessible::Role role;
        // True for PLOT alone, the tab that is open after the start.
        bool selected;
    };
    for (const Expected& expected : {
             Expected{labels.clear, u"CLEAR"_s, QAccessible::Button, false},
             Expected{labels.random, u"RANDOM"_s, QAccessible::Button, false},
             Expected{labels.plot, u"PLOT"_s, QAccessible::PageTab, true},
             Expected{labels.cast, u"CAST"_s, QAccessible::PageTab, false},
             Expected{labels.reviews, u"REVIEWS"_s, QAccessible::PageTab, false},
             Expected{labels.play, u"PLAY"_s, QAccessible::Button, false},
         }) {
        SCOPED_TRACE(expected.name.toStdString());
        QAccessibleInterface* button = Accessible(expected.label);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), expected.role);
        EXPECT_EQ(button->text(QAccessible::Name), expected.name);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        const QAccessible::State state = button->state();
        EXPECT_TRUE(state.focusable);
        EXPECT_EQ(state.selected, expected.selected);
        // The state's members are one-bit integers, hence the casts. Only tabs can be selected:
        // for PLOT both sides are true, for RANDOM both are false.
        EXPECT_EQ(bool(state.selectable), expected.role == QAccessible::PageTab);
        // The highlight frame starts around RANDOM.
        EXPECT_EQ(bool(state.focused), expected.label == labels.random);
        EXPECT_FALSE(state.invisible);
    }
}

TEST_F(AccessibilityTest, TheListThePaneAndTheApplicationAreNamed) {
    QAccessibleInterface* list = Accessible(&Window().List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), u"Movies"_s);
    EXPECT_TRUE(list->state().focusable);
    QAccessibleInterface* pane = Accessible(&Window().Pane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(QAccessible::Name), u"Movie information"_s);
    EXPECT_TRUE(pane->state().readOnly);
    // The application object is no widget, yet Qt answers for it with an interface of its own.
    QAccessibleInterface* application = Accessible(qApp);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->text(QAccessible::Name), u"Flickshelf"_s);
}

TEST_F(AccessibilityTest, PressDoesWhatAClickDoes) {
    MainWindow& window = Window();
    const ButtonLabels& labels = window.Labels();
    ASSERT_EQ(window.State().currentPosition, 1);

    Press(labels.cast);
    EXPECT_EQ(window.CurrentTab(), PaneTab::Cast);
    // "Somebody" occurs only in the cast text stored by SetUp, so finding it proves that the pane
    // was refilled and not just the tab marked.
    EXPECT_TRUE(window.Pane().toPlainText().contains(u"Somebody"_s));
    EXPECT_TRUE(Accessible(labels.cast)->state().selected);
    EXPECT_FALSE(Accessible(labels.plot)->state().selected);
    EXPECT_TRUE(WasHeard(QAccessible::Selection, labels.cast));

    Press(labels.random);  // the draw of 0.99 is the last movie
    EXPECT_EQ(window.State().currentPosition, 3);

    dialogs.AnswerYesNo(false);  // CLEAR asks, as its click does; No keeps the list
    Press(labels.clear);
    EXPECT_EQ(window.List().Count(), 3);
    // Guards first() against an empty list, and a count of one also shows that CAST and RANDOM
    // asked nothing.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text,
              u"Are you sure you want to clear your entire movie database?"_s);

    // A disabled label, as during a lookup, is not pressed.
    labels.plot->setEnabled(false);
    Press(labels.plot);
    // CAST is still open from the first press; had the disabled label reacted, this would be the
    // plot tab.
    EXPECT_EQ(window.CurrentTab(), PaneTab::Cast);
    labels.plot->setEnabled(true);
}

TEST_F(AccessibilityTest, TheHighlightFramesMovesAreFocusChanges) {
    const ButtonLabels& labels = Window().Labels();
    // The keys go to the list, never to a label. The label in the highlight frame is nevertheless
    // the one reported as focused, starting from RANDOM, so Right leads to PLOT.
    QTest::keyClick(&Window().List(), Qt::Key_Right);
    EXPECT_TRUE(WasHeard(QAccessible::Focus, labels.plot));
    EXPECT_TRUE(Accessible(labels.plot)->state().focused);
    EXPECT_FALSE(Accessible(labels.random)->state().focused);

    Heard().clear();
    QTest::keyClick(&Window().List(), Qt::Key_Left);
    QTest::keyClick(&Window().List(), Qt::Key_Left);  // round the ring to CLEAR
    EXPECT_TRUE(WasHeard(QAccessible::Focus, labels.random));
    EXPECT_TRUE(WasHeard(QAccessible::Focus, labels.clear));
    EXPECT_TRUE(Accessible(labels.clear)->state().focused);

    // Enter on a framed tab selects it, and says so.
    Heard().clear();
    QTest::keyClick(&Window().List(), Qt::Key_Left);  // PLAY
    QTest::keyClick(&Window().List(), Qt::Key_Left);  // REVIEWS
    QTest::keyClick(&Window().List(), Qt::Key_Return);
    EXPECT_TRUE(WasHeard(QAccessible::Selection, labels.reviews));
    EXPECT_TRUE(Accessible(labels.reviews)->state().selected);
}

TEST_F(AccessibilityTest, TheFocusFrameSurroundsTheControlThatTakesTheKeys) {
    MainWindow& window = Window();
    window.activateWindow();
    // A widget only gets keyboard focus in an active window, so without this wait the hasFocus()
    // checks below could fail by timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const FocusIndicator& frame = window.Focus();
    // The list type is spelled out because the two pointers have different classes and no common
    // type could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{&window.List(), &window.Pane()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_EQ(frame.Target(), control);
        EXPECT_TRUE(frame.isVisible());
        // The control's rectangle grown by kWidth on each side, in the parent's coordinates. With
        // a width of 2, a control at (10, 10) sized 100 x 50 would need a frame at (8, 8) sized
        // 104 x 54.
        const QRect around =
            control->geometry().adjusted(-FocusIndicator::kWidth, -FocusIndicator::kWidth,
                                         FocusIndicator::kWidth, FocusIndicator::kWidth);
        EXPECT_EQ(frame.geometry(), around);
        // The frame covers the band around the control, none of the control itself.
        EXPECT_FALSE(frame.mask().contains(frame.mapFromParent(control->geometry().center())));
        EXPECT_TRUE(frame.mask().contains(QPoint(0, 0)));
    }
    // It follows the control when the layout moves it.
    window.resize(window.size() + QSize(40, 30));
    // The pane had the focus last in the loop above, so it is the control the frame has to follow.
    EXPECT_EQ(frame.geometry().bottomRight(),
              window.Pane().geometry().bottomRight() +
                  QPoint(FocusIndicator::kWidth, FocusIndicator::kWidth));

    window.AddMoviesButton().setFocus(Qt::TabFocusReason);  // the style shows a button's focus
    // Both must change: a frame left visible would still mark the pane although the keys now go to
    // the button.
    EXPECT_EQ(frame.Target(), nullptr);
    EXPECT_FALSE(frame.isVisible());
}

}  // namespace
}  // namespace flickshelf
