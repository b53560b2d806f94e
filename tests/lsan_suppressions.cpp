// Linked into the test programs of sanitizer builds: leaks inside system
// libraries that Qt starts and never tears down are not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
