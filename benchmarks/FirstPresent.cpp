// Preloaded into a program by the start-up benchmark: notes the moment of the program's first
// presented frame, so that a start-up is timed to what the player first sees and not to the
// program's exit. Writes CLOCK_MONOTONIC nanoseconds to the file named by
// CORVANE_FIRST_PRESENT_FILE at the end of the first SDL_RenderPresent.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void noteFirstPresent() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char* file = std::getenv("CORVANE_FIRST_PRESENT_FILE");
    if (file == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (write(fd, line, static_cast<size_t>(length)) != length) std::perror(file);
    close(fd);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real != nullptr) real(renderer);
    noteFirstPresent();
}
