// Counts heap allocations and file opens while counting is on, and tells whose code made each one: the
// innermost caller outside the C and C++ runtimes, so an allocation that Mesa makes inside a glEnd is
// Mesa's, and one that the game makes through std::string is the game's.
//
// Defines the process's malloc family (except under AddressSanitizer, which owns it), operator new and
// the open calls: include it in exactly one source file of an executable.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PLAY_COUNTERS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAY_COUNTERS_MALLOC 0
#endif
#endif
#ifndef PLAY_COUNTERS_MALLOC
#define PLAY_COUNTERS_MALLOC 1
#endif

#if !PLAY_COUNTERS_MALLOC
// Under AddressSanitizer the operator new and delete below take their memory from the sanitizer's malloc
// and free. Libraries the GL driver loads later (its shader compiler) may find the sanitizer's own operator
// new for one allocation and our delete for its release, which the sanitizer reports as a mismatch between
// new and free, although both sides are its own allocator. That pairing is not a fault, so it is not checked.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif

namespace play_counters {

enum Kind { ALLOCATION, FILE_OPEN };

// One place in the code that allocated or opened, with how often it did.
struct Site {
    void* caller;
    Kind kind;
    long count;
    char path[96];  // the first file opened from here
};

constexpr int MAX_SITES = 512;
inline Site sites[MAX_SITES];
inline std::atomic<int> siteCount{0};
inline std::atomic_flag siteLock = ATOMIC_FLAG_INIT;
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
inline std::atomic<long> fileOpens{0};
inline std::atomic<long> unattributed{0};
inline thread_local bool busy = false;

// Whether an address lies in the C or C++ runtime, which only passes a call on.
inline bool inRuntime(void* address, Dl_info& info)
{
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    static const char* const runtimes[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/ld-linux", "/libm.so"};
    for (const char* runtime : runtimes)
        if (std::strstr(info.dli_fname, runtime) != nullptr)
            return true;
    return false;
}

// The site of a call made directly from code outside the runtimes, or -1. Called with the lock held.
inline int directSite(void* caller, Kind kind)
{
    const int n = siteCount.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
        if (sites[i].caller == caller && sites[i].kind == kind)
            return i;
    return -1;
}

// Notes one call; caller is the return address of the replaced function. A call from the runtimes is
// followed up the stack to the first caller outside them.
inline void note(Kind kind, const char* path, void* caller)
{
    if (!counting.load(std::memory_order_relaxed) || busy)
        return;
    busy = true;
    (kind == ALLOCATION ? allocations : fileOpens).fetch_add(1, std::memory_order_relaxed);
    Dl_info info;
    if (inRuntime(caller, info)) {
        void* frames[32];
        const int depth = backtrace(frames, 32);
        int first = 0;
        while (first < depth && frames[first] != caller)
            ++first;
        for (int i = first; i < depth; ++i) {
            if (!inRuntime(frames[i], info)) {
                caller = frames[i];
                break;
            }
        }
    }
    while (siteLock.test_and_set(std::memory_order_acquire)) {
    }
    const int n = siteCount.load(std::memory_order_relaxed);
    const int i = directSite(caller, kind);
    if (i >= 0) {
        ++sites[i].count;
    } else if (n < MAX_SITES) {
        sites[n] = Site{caller, kind, 1, {}};
        if (path != nullptr)
            std::snprintf(sites[n].path, sizeof sites[n].path, "%s", path);
        siteCount.store(n + 1, std::memory_order_relaxed);
    } else {
        unattributed.fetch_add(1, std::memory_order_relaxed);
    }
    siteLock.clear(std::memory_order_release);
    busy = false;
}

// The object file a site's code lives in ("?" when unknown).
inline const char* objectOf(const Site& site)
{
    Dl_info info;
    if (site.caller == nullptr || dladdr(site.caller, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    return info.dli_fname;
}

// Whether a site is in the executable itself: the game's code (and the harness driving it).
inline bool inExecutable(const Site& site)
{
    static Dl_info self;
    static const bool known = dladdr(reinterpret_cast<void*>(&inExecutable), &self) != 0;
    Dl_info info;
    return known && site.caller != nullptr && dladdr(site.caller, &info) != 0 && info.dli_fbase == self.dli_fbase;
}

// Starts a fresh count. The unwinder is warmed up first: its first use loads a library.
inline void start()
{
    void* frames[4];
    backtrace(frames, 4);
    siteCount = 0;
    allocations = 0;
    fileOpens = 0;
    unattributed = 0;
    counting = true;
}

inline void stop()
{
    counting = false;
}

// Counts of one kind made by the executable's own code.
inline long ownCount(Kind kind)
{
    long total = 0;
    for (int i = 0; i < siteCount; ++i)
        if (sites[i].kind == kind && inExecutable(sites[i]))
            total += sites[i].count;
    return total;
}

// One line per site: count, kind, object, function, and for opens the file.
inline void report(std::FILE* out)
{
    for (int i = 0; i < siteCount; ++i) {
        const Site& site = sites[i];
        Dl_info info{};
        dladdr(site.caller, &info);
        std::fprintf(out, "  %8ld %-10s %s%s %s %s\n", site.count, site.kind == ALLOCATION ? "allocation" : "open",
                     inExecutable(site) ? "[own] " : "", objectOf(site),
                     info.dli_sname != nullptr ? info.dli_sname : "", site.path);
    }
    if (unattributed != 0)
        std::fprintf(out, "  %8ld beyond the site table\n", unattributed.load());
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using FopenFn = FILE* (*)(const char*, const char*);

template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

inline int modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, int) : 0;
}

}  // namespace play_counters

#if PLAY_COUNTERS_MALLOC
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, size_t alignment, size_t size)
{
    play_counters::note(play_counters::ALLOCATION, nullptr, __builtin_return_address(0));
    *block = __libc_memalign(alignment, size);
    return *block != nullptr ? 0 : ENOMEM;
}
void free(void* block)
{
    __libc_free(block);
}
}
#endif

namespace play_counters {
inline void* allocateForNew(size_t size, void* caller)
{
    const bool wasBusy = busy;
    note(ALLOCATION, nullptr, caller);
    // The malloc underneath is the same allocation: not counted twice.
    busy = true;
    void* block = std::malloc(size != 0 ? size : 1);
    busy = wasBusy;
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
}  // namespace play_counters

void* operator new(size_t size)
{
    return play_counters::allocateForNew(size, __builtin_return_address(0));
}
void* operator new[](size_t size)
{
    return play_counters::allocateForNew(size, __builtin_return_address(0));
}
// The no-throw forms too, so that every plain new in the process pairs with the delete below.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return play_counters::allocateForNew(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return play_counters::allocateForNew(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

extern "C" {
int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = play_counters::modeOf(flags, arguments);
    va_end(arguments);
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::OpenFn>("open");
    return real(path, flags, mode);
}
int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = play_counters::modeOf(flags, arguments);
    va_end(arguments);
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::OpenFn>("open64");
    return real(path, flags, mode);
}
int openat(int directory, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = play_counters::modeOf(flags, arguments);
    va_end(arguments);
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::OpenAtFn>("openat");
    return real(directory, path, flags, mode);
}
int openat64(int directory, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = play_counters::modeOf(flags, arguments);
    va_end(arguments);
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::OpenAtFn>("openat64");
    return real(directory, path, flags, mode);
}
FILE* fopen(const char* path, const char* mode)
{
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::FopenFn>("fopen");
    return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode)
{
    play_counters::note(play_counters::FILE_OPEN, path, __builtin_return_address(0));
    static const auto real = play_counters::next<play_counters::FopenFn>("fopen64");
    return real(path, mode);
}
}
