/*
 * Hands the command line to the shell and returns its exit status.
 */
#include "app/shell.h"

int main(int argc, char** argv)
{
    return kablorMain(argc, argv);
}
