// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2 in a web page: the game on the browser back end, and after its end "Play again".
#include "platform/web/web_backend.hpp"
#include "shell/startup.hpp"

int main() {
    for (;;) {
        if (!platform::web::Open()) {
            return 1;
        }
        platform::web::GameOver(shell::RunGame());
    }
}
