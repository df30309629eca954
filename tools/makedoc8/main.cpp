// makedoc8 -d [-b] <book.pdb> <text.txt>: unpacks a Palm DOC book (also one
// whose type and creator are not DOC's) into a text file by running
// "txt2pdbdoc -d -D <book> <text>"; the exit status is txt2pdbdoc's.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char **argv)
{
    bool decode = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-d")
            decode = true;
        else if (argument == "-b")
            continue; // binary characters are kept: the decoder never strips them
        else
            files.push_back(argument);
    }
    if (!decode || files.size() != 2) {
        std::fprintf(stderr, "usage: makedoc8 -d [-b] <book.pdb> <text.txt>\n");
        return 2;
    }
    char program[] = "txt2pdbdoc";
    char d[] = "-d";
    char noTypeCheck[] = "-D";
    char *arguments[] = {program, d, noTypeCheck, files[0].data(), files[1].data(), nullptr};
    execvp(program, arguments);
    std::perror("makedoc8: txt2pdbdoc");
    return 127;
}
