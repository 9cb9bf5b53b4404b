// Put before the program with LD_PRELOAD: every cut of a file's length fails, as on a file system
// that refuses it, so that a test sees what a run reports when the piece of a line a failed write
// left cannot be taken away.
#include <sys/types.h>

#include <cerrno>

extern "C" int ftruncate(int, off_t) {
    errno = EIO;
    return -1;
}

extern "C" int ftruncate64(int, off64_t) {
    errno = EIO;
    return -1;
}
