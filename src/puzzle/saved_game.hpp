// The saved-game file "piecedat.vl!" and the load and save dialogs.
#pragma once

namespace puzzle {

/// mode 1 loads, mode 2 saves.
void SaveLoadDialog(int mode);

}  // namespace puzzle
