#pragma once
// The platform the window runs on: Qt on Linux, Win32 on Windows; the build
// links the one of its system. Installs it, once, before the window opens.
// When no window system can be reached (no display), it says so on standard
// error and ends the process with `noDisplayStatus`.

void installWindowPlatform(int& argc, char** argv, int noDisplayStatus);
