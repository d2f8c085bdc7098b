// Entry of the sentence-corpus tool: LANG PREFIX ROOT...
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LANG PREFIX ROOT...\n"
                         "  writes PREFIX/LANG/<topic>_<LANG>.slm for every <name>_<LANG>.top under the ROOT folders\n",
                 argc > 0 ? argv[0] : "dialog-slm");
    return 2;
  }
  return 0;
}
