// The three what's-new pages.
#pragma once

namespace shell {

void WhatsNewScreen();

}  // namespace shell
