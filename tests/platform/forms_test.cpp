/*
 * Exercises the form layer through one SampleForm used by every test: a default instance created
 * on first use and created anew after unload, controls kept by name and index in creation order,
 * timers including ticks held by TimerTicksHeld, a picture box's drawing, a label's caption and a
 * menu tree. The form and its timers run on this thread, and RunEventsFor drives their events.
 * Each test unloads the form at its end, so the next test starts with a fresh instance.
 */
#include "platform/forms/default_instance.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QThread>

#include <functional>
#include <optional>

namespace {

// Counted by SampleForm's handlers and reset by the default-instance test before it counts.
int g_loads = 0;
int g_unloads = 0;

class SampleForm : public platform::Form, public platform::DefaultInstance<SampleForm> {
 public:
  // Controls are added in a fixed order, which the control-order test expects. Both indexed labels
  // share the name Lbl_Array, and each menu item names its parent, with nullptr for the top item.
  SampleForm() : Form("SampleForm") {
    Pic_Box = add<platform::PictureBox>("Pic_Box");
    Lbl_Info = add<platform::Label>("Lbl_Info");
    Tim_Tick = add<platform::Timer>("Tim_Tick");
    Lbl_Array0 = addIndexed<platform::Label>("Lbl_Array", 0);
    Lbl_Array1 = addIndexed<platform::Label>("Lbl_Array", 1);
    mnuRoot = addMenuItem("mnuRoot", nullptr, platform::MenuItem::Kind::Submenu, "root");
    mnuSub = addMenuItem("mnuSub", mnuRoot, platform::MenuItem::Kind::Submenu, "sub");
    mnuCommand = addMenuItem("mnuCommand", mnuSub, platform::MenuItem::Kind::Command, "command");
    mnuSeparator = addMenuItem("S1", mnuSub, platform::MenuItem::Kind::Separator, "-");
  }
  void Form_Load() override { ++g_loads; }
  void Form_Unload() override {
    ++g_unloads;
    // The unload handler can still reach its own controls through the default instance.
    instance().Lbl_Info->setCaption("unloading");
  }

  platform::PictureBox* Pic_Box;
  platform::Label* Lbl_Info;
  platform::Timer* Tim_Tick;
  platform::Label* Lbl_Array0;
  platform::Label* Lbl_Array1;
  platform::MenuItem* mnuRoot;
  platform::MenuItem* mnuSub;
  platform::MenuItem* mnuCommand;
  platform::MenuItem* mnuSeparator;
};

// Events are processed in slices of at most 5 ms, with a 1 ms sleep between them, until the time
// has passed. This lets timers fire here without a running event loop.
void RunEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

TEST(DefaultInstance, CreatesOnFirstUseRunsHandlersAndCreatesAnewAfterUnload) {
  g_loads = g_unloads = 0;
  EXPECT_FALSE(SampleForm::loaded());
  SampleForm& first = SampleForm::instance();
  EXPECT_TRUE(SampleForm::loaded());
  EXPECT_EQ(&first, &SampleForm::instance());
  EXPECT_EQ(g_loads, 1);

  SampleForm::unload();
  EXPECT_FALSE(SampleForm::loaded());
  EXPECT_EQ(g_unloads, 1);
  // The second unload must not call Form_Unload again, which the unchanged count shows.
  SampleForm::unload();  // unloading a form that is not loaded does nothing
  EXPECT_EQ(g_unloads, 1);
  platform::DeleteUnloadedForms();

  // Using the form after unload creates a new instance, which runs Form_Load again and brings the
  // count to 2.
  SampleForm::instance();
  EXPECT_EQ(g_loads, 2);
  platform::UnloadAllForms();
  EXPECT_FALSE(SampleForm::loaded());
  EXPECT_EQ(g_unloads, 2);
}

TEST(Form, KeepsControlsInCreationOrderUnderTheirNames) {
  SampleForm& form = SampleForm::instance();
  std::vector<QString> names;
  for (QObject* control : form.controls()) names.push_back(control->objectName());
  const std::vector<QString> expected{"Pic_Box",   "Lbl_Info", "Tim_Tick", "Lbl_Array", "Lbl_Array",
                                      "mnuRoot",   "mnuSub",   "mnuCommand", "S1"};
  EXPECT_EQ(names, expected);
  // An indexed control is found by name and index, a plain one by name alone; an unknown name
  // gives nullptr.
  EXPECT_EQ(form.control("Lbl_Array", 1), form.Lbl_Array1);
  EXPECT_EQ(form.control("Lbl_Info"), form.Lbl_Info);
  EXPECT_EQ(form.control("missing"), nullptr);
  SampleForm::unload();
}

TEST(Timer, IntervalZeroNeverTicksAndEnablingStartsIt) {
  SampleForm& form = SampleForm::instance();
  int ticks = 0;
  form.Tim_Tick->onTimer = [&] { ++ticks; };
  form.Tim_Tick->setInterval(0);
  // With interval 0 the enabled timer must not tick at all.
  form.Tim_Tick->setEnabled(true);
  RunEventsFor(60);
  EXPECT_EQ(ticks, 0);

  // Setting a nonzero interval while enabled starts the timer. Over 100 ms a 10 ms timer could
  // tick up to ten times; at least 3 leaves room for slow machines.
  form.Tim_Tick->setInterval(10);
  RunEventsFor(100);
  EXPECT_GE(ticks, 3);

  form.Tim_Tick->setEnabled(false);
  const int stopped = ticks;
  RunEventsFor(60);
  EXPECT_EQ(ticks, stopped);
  SampleForm::unload();
}

// What a procedure holding the ticks may do to a timer meanwhile, and what comes after the hold.
struct HeldTickCase {
  const char* what;
  std::function<void(platform::Timer&)> inside;  // done while the hold lives and events run
  bool nestedHoldOutlives;  // a second hold, taken inside, ends only after the first
  int ticksAtOnceAfter;     // ticks right after the last hold has gone, before the next interval
};

// A 400 ms timer comes due after 450 ms while ticks are held. No tick may run inside the hold.
// After the last hold ends, the due tick has to arrive within 50 ms, before the next interval,
// unless the timer was stopped or restarted inside the hold.
TEST(Timer, HeldTicksNeverRunInsideTheHoldAndComeOnceFromTheEventLoopAfterIt) {
  const HeldTickCase cases[] = {
      {"left running", [](platform::Timer&) {}, false, 1},
      {"stopped inside the hold", [](platform::Timer& t) { t.setEnabled(false); }, false, 0},
      {"restarted inside the hold", [](platform::Timer& t) { t.setEnabled(true); }, false, 0},
      {"held by a second hold too", [](platform::Timer&) {}, true, 1},
  };
  for (const HeldTickCase& c : cases) {
    SCOPED_TRACE(c.what);
    SampleForm& form = SampleForm::instance();
    platform::Timer& timer = *form.Tim_Tick;
    int ticks = 0;
    int ticksInside = 0;
    bool holding = false;
    timer.onTimer = [&] {
      ++ticks;
      // Any tick that runs while the test is inside the hold, or while TimerTicksAreHeld reports a
      // hold, is counted as run inside it; this count has to stay zero.
      if (holding || platform::TimerTicksAreHeld()) ++ticksInside;
    };
    timer.setInterval(400);
    timer.setEnabled(true);
    {
      // Optional holds let each case end them at a chosen point, in either order.
      std::optional<platform::TimerTicksHeld> hold(std::in_place);
      std::optional<platform::TimerTicksHeld> nested;
      holding = true;
      if (c.nestedHoldOutlives) nested.emplace();
      RunEventsFor(450);  // the first tick came due meanwhile and was held
      c.inside(timer);
      RunEventsFor(50);
      if (c.nestedHoldOutlives) {
        hold.reset();
        RunEventsFor(20);
        EXPECT_EQ(ticks, 0) << "the second hold still lives";
        nested.reset();
      } else {
        hold.reset();
      }
      EXPECT_EQ(ticks, 0) << "not from the end of the hold, which is still inside its procedure";
      holding = false;
    }
    // Out of the hold, at about 500 ms, the held tick may come, but the next interval does not
    // fall due until 800 ms.
    RunEventsFor(50);
    EXPECT_EQ(ticksInside, 0);
    EXPECT_EQ(ticks, c.ticksAtOnceAfter);
    timer.setEnabled(false);
    SampleForm::unload();
  }
}

TEST(PictureBox, KeepsItsDrawingAndClearsToTheBackColour) {
  SampleForm& form = SampleForm::instance();
  platform::PictureBox& box = *form.Pic_Box;
  // 300 × 150 twips give 20 × 10 pixels, that is 15 twips per pixel.
  box.twips().move(0, 0, 300, 150);  // 20 x 10 pixels
  EXPECT_EQ(box.size(), QSize(20, 10));
  box.setBackColor(Qt::yellow);
  box.draw([](QPainter& p) { p.fillRect(QRect(0, 0, 5, 5), Qt::blue); });
  EXPECT_EQ(box.image().pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(box.image().pixelColor(10, 8), QColor(Qt::yellow));

  // 450 twips widen the box to 30 pixels, so (25, 8) lies in the new part, which must show the
  // back colour.
  box.twips().setWidth(450);  // growing keeps what was drawn
  EXPECT_EQ(box.image().pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(box.image().pixelColor(25, 8), QColor(Qt::yellow));

  box.cls();
  EXPECT_EQ(box.image().pixelColor(2, 2), QColor(Qt::yellow));
  SampleForm::unload();
}

TEST(Label, ShowsAmpersandsAsTheyStand) {
  SampleForm& form = SampleForm::instance();
  form.Lbl_Info->setCaption("Q&A");
  EXPECT_EQ(form.Lbl_Info->caption(), "Q&A");
  // Plain text keeps "&" from being taken as a mnemonic marker.
  EXPECT_EQ(form.Lbl_Info->textFormat(), Qt::PlainText);
  SampleForm::unload();
}

TEST(MenuItem, ChecksOnlyWhenTheProgramSetsThemAndBuildsTheTree) {
  SampleForm& form = SampleForm::instance();
  int clicks = 0;
  form.mnuCommand->onClick = [&] { ++clicks; };
  form.mnuCommand->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(form.mnuCommand->checked());

  form.mnuCommand->setChecked(true);
  form.mnuCommand->click();  // a click does not flip the mark by itself
  EXPECT_TRUE(form.mnuCommand->checked());
  EXPECT_TRUE(form.mnuCommand->action()->isChecked());

  // A click on a disabled item must not run onClick, so the count stays at 2.
  form.mnuCommand->setEnabled(false);
  form.mnuCommand->click();
  EXPECT_EQ(clicks, 2);

  form.mnuSub->setCaption("renamed");
  EXPECT_EQ(form.mnuSub->caption(), "renamed");
  // The tree: root's menu holds only the sub item, whose caption follows setCaption, and sub's
  // menu holds the command and then the separator.
  ASSERT_EQ(form.mnuRoot->menu()->actions().size(), 1);
  EXPECT_EQ(form.mnuRoot->menu()->actions()[0]->text(), "renamed");
  EXPECT_EQ(form.mnuSub->menu()->actions().size(), 2);
  EXPECT_TRUE(form.mnuSub->menu()->actions()[1]->isSeparator());
  SampleForm::unload();
}

}  // namespace
