// Built into every test binary, so a run started by hand checks leaks as ctest
// does. glibc's resolver keeps a small per-thread buffer that Qt's host-name
// lookup threads never free; a lookup of a name that does not exist can still be
// under way when a test ends.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:res_send\n";
}
