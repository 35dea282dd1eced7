// Fontconfig, which Cairo uses to render plaque faces, keeps caches that it never frees; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
