// Interim information screens: the menu items come straight back to the title, and the
// farewell ends the program. Each definition here goes when its real screen lands.
#include "platform/platform.hpp"
#include "shell/farewell.hpp"
#include "shell/how_to_play.hpp"
#include "shell/whats_new.hpp"

namespace shell {

void HowToPlayScreens() {}
void WhatsNewScreen() {}
[[noreturn]] void FarewellScreen() { platform::EndProgram(0); }

}  // namespace shell
