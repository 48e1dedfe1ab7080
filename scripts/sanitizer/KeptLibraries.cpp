// Linked into the test programs of a sanitized build only.
//
// LeakSanitizer looks for leaks at exit. A library unloaded before then
// leaves its leaks nameless, "<unknown module>", which no suppression
// matches: the software GL driver under an X server is one. Every library
// stays loaded to the end instead.
extern "C" int dlclose(void *)
{
    return 0;
}
