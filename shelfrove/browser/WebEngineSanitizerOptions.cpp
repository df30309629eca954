// Linked only into sanitizer builds of the programs that hold Qt WebEngine.
// The engine's own teardown of a page frees objects through a base of a
// smaller size (allocated and freed inside the engine, not by our calls), which
// AddressSanitizer reports as a new/delete type mismatch and aborts on. Its
// suppression files cannot name that kind of report, so only that one check
// is turned off, and only in these programs; every other check stays on.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
