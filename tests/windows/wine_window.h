#pragma once
// harnox.exe's window under Wine on the Xvfb screen, worked as a user works
// it: xdotool types into the focused window, the screen is read back from
// Xvfb's frame buffer file.

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/windows/green_bands.h"

class WineWindow {
public:
    // Starts `wine harnox.exe ARGUMENTS...` in `folder` (the test's own when empty).
    explicit WineWindow(const std::vector<std::string>& arguments, const std::string& folder = "");
    ~WineWindow();
    WineWindow(const WineWindow&) = delete;
    WineWindow& operator=(const WineWindow&) = delete;

    // Waits for its main window and clicks into it, so that keys go there.
    bool waitForFocus();
    // Keys as xdotool names them ("alt+m", "Return", "F10"), one after another.
    void keys(const std::vector<std::string>& names);
    void type(const std::string& text);
    // The exit status once it has ended, -1 when it has not within `milliseconds`.
    int waitForExit(int milliseconds = 15000);
    // What it wrote to standard error.
    std::string errorOutput() const;

private:
    pid_t pid_ = -1;
    std::string errorPath_;
};

// True once a window of exactly this name is on the screen, within
// `milliseconds`; the first window of a run takes Wine longest.
bool waitForWindowNamed(const std::string& name, int milliseconds = 30000);
// True once no window of this name is left, within `milliseconds`.
bool waitForWindowGone(const std::string& name, int milliseconds = 5000);

// Where the first visible window of this name lies on the screen. Wine on
// Xvfb has no window manager: a main window is its menu bar and client
// area, a dialog its client area.
PixelRect windowPlace(const std::string& name);

// The runs of rows of the Harnox window that hold pure green (0, 255, 0),
// from the top, with the columns they span: one run for each register line
// painted as changed.
std::vector<PixelRect> greenBands();
// Their top rows.
std::vector<int> greenBandTops();
// Waits until the runs stand as far below the first as `offsets` say (the
// first offset is 0), then returns their tops; what it saw last otherwise.
std::vector<int> waitForGreenBands(const std::vector<int>& offsets, int milliseconds = 10000);
