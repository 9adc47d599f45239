// tessal2: the game in a window.
#include "platform/sdl/sdl_backend.hpp"
#include "shell/startup.hpp"

int main() {
    if (!platform::sdl::Open()) {
        return 1;
    }
    const int status = shell::RunGame();
    if (status != 0) {
        // A message that ends the program stays readable for a moment.
        platform::sdl::Linger(5.0);
    }
    platform::sdl::Close();
    return status;
}
