/*
 * Hands the command line to runZentilDesktop and returns its result as the process's exit code.
 */
#include "app/my_app.h"

int main(int argc, char **argv)
{
    return runZentilDesktop(argc, argv);
}
