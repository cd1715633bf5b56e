/*
 * Checks the Form control model driven through a VirtualHost: controls are added by name with an
 * optional index, input arrives through focusControl, pressKey and clickControl, and handlers
 * append to the events list so each test can compare what fired and in what order. The last test
 * checks that Windows lets a form unload itself from one of its own handlers.
 */
#include <gtest/gtest.h>

#include "core/form_events.h"
#include "core/virtual_host.h"
#include "core/windows.h"

namespace gt {
namespace {

// Fixture whose button() and box() helpers add a control and attach a handler that records its
// event. A box records its full name, such as "tr(1)" for an indexed one.
struct FormsTest : ::testing::Test {
    VirtualHost host{46027.5};
    Form form{"inpum5", "Gear Test Set-Up", {0, 0, 9000, 6000}};
    std::vector<std::string> events;

    Control& button(const std::string& name, bool isDefault = false) {
        auto& b = form.add(ControlKind::Button, name, name, {0, 0, 900, 300});
        b.isDefault = isDefault;
        b.onClick = [this, name] { events.push_back("click " + name); };
        return b;
    }
    Control& box(const std::string& name, int index = -1) {
        auto& b = form.add(ControlKind::TextBox, name, index, "", {0, 0, 900, 300});
        // The full name is captured by value when the box is made, so the handler does not look
        // the control up again.
        b.onLostFocus = [this, full = b.fullName()] { events.push_back("lost " + full); };
        return b;
    }
};

// Lookup by name alone throws when the name exists only with indexes, and adding the same name and
// index twice throws logic_error.
TEST_F(FormsTest, ControlsAreFoundByNameAndIndex) {
    box("lr", 3);
    box("lr", 4).text = "four";
    EXPECT_EQ(form("lr", 4).text, "four");
    EXPECT_EQ(form.findByFullName("lr(4)"), &form("lr", 4));
    EXPECT_EQ(form.findByFullName("lr(9)"), nullptr);
    EXPECT_THROW(form("lr"), std::out_of_range);
    EXPECT_THROW(box("lr", 3), std::logic_error);
}

// Key 13 (Enter) clicks the default button. A key-press handler that sets the key to 0 swallows
// it, and no click follows.
TEST_F(FormsTest, EnterPressesTheDefaultButtonUnlessTheControlSwallowsIt) {
    button("Start", true);
    auto& name = box("tname");
    focusControl(host, form, name);
    pressKey(host, form, 13);
    EXPECT_EQ(events, (std::vector<std::string>{"click Start"}));

    events.clear();
    name.onKeyPress = [](int& key) { key = 0; };
    pressKey(host, form, 13);
    EXPECT_TRUE(events.empty());
}

// Focusing the right box raises lost focus on the left one. Clicking Clear raises lost focus on
// the right box before Clear's own click.
TEST_F(FormsTest, FocusMovesRaiseLostFocusOfThePreviousControl) {
    auto& left = box("tl", 1);
    auto& right = box("tr", 1);
    focusControl(host, form, left);
    focusControl(host, form, right);
    clickControl(host, form, button("Clear"));
    EXPECT_EQ(events, (std::vector<std::string>{"lost tl(1)", "lost tr(1)", "click Clear"}));
}

TEST_F(FormsTest, DisabledOrHiddenControlsIgnoreClicks) {
    auto& start = button("Start");
    start.enabled = false;
    clickControl(host, form, start);
    start.enabled = true;
    start.visible = false;
    clickControl(host, form, start);
    EXPECT_TRUE(events.empty());
}

// The two option buttons share the default parent and so clear each other. The one whose parent is
// "units" stays checked.
TEST_F(FormsTest, OptionBoxesOfOneFrameExcludeEachOther) {
    auto& hours = form.add(ControlKind::OptionButton, "hrs", "Hours", {});
    auto& cycles = form.add(ControlKind::OptionButton, "mc", "Million Cycles", {});
    auto& elsewhere = form.add(ControlKind::OptionButton, "si", "SI", {});
    elsewhere.parent = "units";
    elsewhere.checked = true;
    clickControl(host, form, hours);
    clickControl(host, form, cycles);
    EXPECT_FALSE(hours.checked);
    EXPECT_TRUE(cycles.checked);
    EXPECT_TRUE(elsewhere.checked);
}

TEST_F(FormsTest, SortedListsInsertIgnoringCase) {
    auto& list = form.add(ControlKind::ComboBox, "oper", "", {});
    list.sorted = true;
    for (const char* entry : {"smith", "Adams", "jones", "Brown"}) list.addItem(entry);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Adams", "Brown", "jones", "smith"}));
}

// After unloading, find returns null at once, and after collectUnloaded indexing by the name
// throws.
TEST(Windows, AWindowMayUnloadItselfFromItsOwnHandler) {
    VirtualHost host(46027.5);
    Windows windows;
    auto& form = windows.load(std::make_unique<Form>("cendis", "Center Distance", Rect{}));
    bool unloaded = false;
    form.onUnload = [&] { unloaded = true; };
    auto& quit = form.add(ControlKind::Button, "quit", "Quit", {});
    quit.onClick = [&] { windows.unload("cendis"); };
    clickControl(host, form, quit);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(windows.find("cendis"), nullptr);
    windows.collectUnloaded();
    EXPECT_THROW(windows["cendis"], std::out_of_range);
}

}  // namespace
}  // namespace gt
