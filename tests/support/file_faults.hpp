// SPDX-License-Identifier: GPL-3.0-or-later
// The disk with a fault at one file call: the call fails, writes short or nothing, or the
// process stops there as a kill would stop it. For the tables that try every call in turn.
#pragma once

namespace testing_support {

enum class Fault { None, Fail, ShortWrite, WriteNothing, Stop, StopMidWrite };

struct Injection {
    Fault fault = Fault::None;
    int at = 0;     // the call (counted from 1 over every kind) that goes wrong
    int error = 0;  // errno of Fail
    int calls = 0;
    int writes = 0;
};
extern Injection injection;

/// The file calls from now on count in `injection`, and call `at` meets the fault (0: none).
/// `platform::fileCalls = platform::SystemFileCalls()` puts the real ones back.
void Inject(Fault fault, int at, int error = 0);

}  // namespace testing_support
