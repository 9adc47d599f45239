// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2 in a web page: the game on the browser back end with the page's photo controls, and
// after its end "Play again".
#include "platform/web/web_backend.hpp"
#include "shell/startup.hpp"
#include "web_photo.hpp"

int main() {
    platform::web::SetPageTask(photo::DoPhotoTask);
    for (;;) {
        if (!platform::web::Open()) {
            return 1;
        }
        platform::web::GameOver(shell::RunGame());
    }
}
