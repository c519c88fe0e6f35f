// Linked into the tests only in the ThreadSanitizer build (build-tsan). clang 14's runtime takes
// every clone() for a fork: it detaches the calling thread's state before the call and attaches it
// again after, in the child and in the parent. Qt starts a process with clone(CLONE_VM | CLONE_VFORK),
// whose child shares the parent's memory and so that state, and the runtime then stops the test
// ("CHECK failed: ... thr->slot"). Such a child only runs Qt's own code up to exec() while its
// parent waits, so it is started past the runtime; any other clone() still goes through it.
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

extern "C" int __interceptor_clone(int (*fn)(void*), void* stiva, int optiuni, void* arg, ...);

extern "C" int clone(int (*fn)(void*), void* stiva, int optiuni, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    void* ptid = va_arg(rest, void*);
    void* tls = va_arg(rest, void*);
    void* ctid = va_arg(rest, void*);
    va_end(rest);
    if ((optiuni & CLONE_VM) == 0)
        return __interceptor_clone(fn, stiva, optiuni, arg, ptid, tls, ctid);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto real = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return real(fn, stiva, optiuni, arg, ptid, tls, ctid);
}
