// harnox: with a command, one job on the command line; without one, the
// window, which `harnox-window` runs in this process's place so that a job
// never loads the window's toolkit.
#include "cli/command_line.h"
#include "main/window_handover.h"

int main(int argc, char** argv)
{
    WindowRequest window;
    const int status = runCommandLine(argc, argv, window);
    if (status != OpenTheWindow) return status;
    return handOverToWindow(argv);
}
