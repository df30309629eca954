/*
 * Passes the arguments after the program name to plimsa_main and exits with its result.
 */
#include "plimsa/PlimsaCommands.h"

int main(int argc, char **argv)
{
    return plimsa::plimsa_main(std::vector<std::string>(argv + 1, argv + argc));
}
