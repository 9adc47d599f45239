// SPDX-License-Identifier: GPL-3.0-or-later
// The what's-new pages: their palette, the click-or-key wait of each page, the way back.
#include "shell/whats_new.hpp"

#include <vector>

#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "platform/machine.hpp"
#include "support/steps.hpp"

namespace {

using testing_support::Dac;
using testing_support::RunUnderScript;

// Runs shell::WhatsNewScreen under scripts of clicks and keys and judges it mainly by the run's
// status: -1 when the screen returned, 100 when the script ran out while a page still waited. Each
// case starts from a reset machine with the pointer shown, and the state left behind is checked
// only after a return.
class WhatsNewTest : public testing_support::MachineTest {};

TEST_F(WhatsNewTest, ThreePagesEachEndedByAClickOrAKey) {
    struct Case {
        const char* name;
        const char* script;
        int status;
    };
    // Three left clicks or keys are needed, one for each page. Keys pressed early are kept, so
    // three queued at once pass all pages, while a button already down counts for nothing and does
    // not block the keys.
    const Case cases[] = {
        {"right clicks end no page", "rclick 100 100\nrclick 100 100\nwait 0.1\n", 100},
        {"two pages are not enough", "key a\nwait 0.05\nkey Space\nwait 0.1\n", 100},
        {"one key a page", "key a\nwait 0.05\nkey b\nwait 0.05\nkey Enter\nwait 0.05\n", -1},
        {"a click ends one page only", "click 100 100\nwait 0.1\n", 100},
        {"two clicks are not enough", "click 100 100\nclick 100 100\nwait 0.1\n", 100},
        {"one click a page", "click 100 100\nclick 100 100\nclick 100 100\nwait 0.1\n", -1},
        {"three keys waiting in the queue", "key a\nkey b\nkey c\nwait 0.1\n", -1},
        {"a button held from before ends no page", "down left\nwait 0.1\n", 100},
        {"a button held from before, then a key a page",
         "down left\nwait 0.05\nkey a\nwait 0.05\nkey b\nwait 0.05\nkey c\nwait 0.1\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed between cases because some scripts press the left button and never release it,
        // which would carry over into the next run.
        testing_support::ResetEverything();
        input::ShowPointer();
        testing_support::Steps script;
        script.Then(c.script);
        EXPECT_EQ(script.Run(shell::WhatsNewScreen), c.status);
        if (c.status == -1) {  // back to the title: cleared, default palette, pointer hidden
            EXPECT_TRUE(testing_support::ScreenIsBlack());
            EXPECT_EQ(Dac(251), (std::vector<int>{0, 0, 0}));
            EXPECT_EQ(Dac(1), (std::vector<int>{0, 0, 42}));
            EXPECT_FALSE(platform::PointerVisible());
        }
    }
}

// (The pages' pixels and palette are the golden screens'.)
TEST_F(WhatsNewTest, PagesHideThePointer) {
    // Shown first, so that the hidden pointer seen by the check is the screen's own doing.
    input::ShowPointer();
    testing_support::Steps script;
    script.Then("wait 0.05\n").Do([] { EXPECT_FALSE(platform::PointerVisible()); });
    EXPECT_EQ(script.Run(shell::WhatsNewScreen), 100);
}

}  // namespace
