// Put before the program with LD_PRELOAD: every flock fails as on a file system that has no such
// locks, so that a test sees what a run does when parallel runs cannot take turns.
#include <sys/file.h>

#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
