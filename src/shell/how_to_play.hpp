// SPDX-License-Identifier: GPL-3.0-or-later
// The overview and how-to-play screens with the hands-on demonstration.
#pragma once

namespace shell {

void HowToPlayScreens();

}  // namespace shell
