#pragma once
// The processor time this process has used so far, user and system, for
// tests that tell a wait from a spin whatever the machine's load.
// One backend file per operating system.

double processCpuSeconds();
