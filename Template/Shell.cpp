// The made app's program. This build ships no site-app shell: the template
// only answers "--prepare-rules" so the application's rule-store step runs.
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--prepare-rules") == 0)
            return 0;
    }
    std::fputs("This build of Tarvock ships no site-app shell: made apps cannot run on this system.\n", stderr);
    return 1;
}
