// tessal2: the game in a window.
#include <cstdio>

#include "platform/sdl/sdl_backend.hpp"
#include "shell/startup.hpp"

int main() {
    if (!platform::sdl::Open()) {
        return 1;
    }
    const int status = shell::RunGame();
    platform::sdl::Close();
    return status;
}
