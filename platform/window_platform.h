#pragma once
// The platform the window runs on: Qt on Linux, Win32 on Windows; the build
// links the one of its system. Installs it, once, before the window opens.

void installWindowPlatform(int& argc, char** argv);
