// Linked into executables of sanitizer builds only. Libraries that are never unloaded
// keep their names in the leak checker's stack traces, so that its suppressions of the
// graphics driver's and the system libraries' own allocations can match them.

extern "C" int dlclose(void*) {
    return 0;
}
