// ThreadSanitizer in the programs that use Qt Network: Qt is not built for it, and its network objects hand data
// between threads of their own (the HTTP thread, the bearer and D-Bus threads) with synchronisation TSan cannot
// see. Accesses made by the C library on behalf of such code are not checked; everything of ours still is.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
