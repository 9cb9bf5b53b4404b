# The 32-bit Linux build of the stand-in library and the bridge (with -DCOMUNICADOR_PROGRAMA=OFF),
# from Debian's multilib compilers: the vendor's 32-bit library as a 64-bit program meets it,
# runnable here under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
