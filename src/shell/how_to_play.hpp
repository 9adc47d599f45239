// The overview and how-to-play screens with the hands-on demonstration.
#pragma once

namespace shell {

void HowToPlayScreens();

}  // namespace shell
