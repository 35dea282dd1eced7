// Fontconfig, which Cairo uses to render text, keeps caches that it never frees; they are not ours.
// Nor is the D-Bus connection SDL's window opens for the desktop's services.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
