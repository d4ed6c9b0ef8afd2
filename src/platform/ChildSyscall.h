#pragma once
// System calls made by a child that runs in its parent's memory, with the parent thread's
// thread-local storage, while the parent goes on (StartPipeline). glibc's wrappers set
// `errno`, which is then the parent thread's errno, changed under it: a race. So the child
// calls the kernel itself and gets the error back as -errno.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace ftpd::child {

// Inlined into the child, and so neither checked nor instrumented: a sanitizer's check
// calls into its runtime (ChildStart.cpp).
#define FTPD_CHILD_INLINE \
    __attribute__((always_inline, no_sanitize("address", "undefined"))) inline

#if defined(__x86_64__) || defined(__aarch64__)

// The child and its parent run at once: the parent does not wait for each exec.
inline constexpr bool kRunsAlongsideParent = true;

FTPD_CHILD_INLINE long Syscall(long number, long a = 0, long b = 0, long c = 0, long d = 0,
                               long e = 0, long f = 0) {
#if defined(__x86_64__)
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    register long r9 __asm__("r9") = f;
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return result;
#else
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = a;
    register long x1 __asm__("x1") = b;
    register long x2 __asm__("x2") = c;
    register long x3 __asm__("x3") = d;
    register long x4 __asm__("x4") = e;
    register long x5 __asm__("x5") = f;
    __asm__ volatile("svc 0"
                     : "+r"(x0)
                     : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                     : "memory", "cc");
    return x0;
#endif
}

#else

// Elsewhere the parent is suspended until the exec (CLONE_VFORK), so glibc's wrapper may
// set errno: nobody reads it meanwhile.
inline constexpr bool kRunsAlongsideParent = false;

inline long Syscall(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0,
                    long f = 0) {
    long result = ::syscall(number, a, b, c, d, e, f);
    return result == -1 ? -errno : result;
}

#endif

// A call's error number, or 0 when it succeeded.
FTPD_CHILD_INLINE int ErrorOf(long result) {
    return result < 0 && result > -4096 ? static_cast<int>(-result) : 0;
}

#undef FTPD_CHILD_INLINE

}  // namespace ftpd::child
