#pragma once
// The window program takes this process's place with the same arguments.

// Returns only when it could not be started, with the exit status after a
// message on standard error.
int handOverToWindow(char** argv);
