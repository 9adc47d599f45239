// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-a-puzzle and choose-size screens.
#pragma once

namespace selection {

void ChoosePicture();
void ChooseSize();
void DrawBestTimesPanel();

}  // namespace selection
