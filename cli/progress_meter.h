#pragma once
// Progress of programming, verifying and uploading on standard error: a bar
// redrawn in place on a terminal (bytes done of all, rate, time left, and at
// the end the time taken), a line at each tenth otherwise, nothing with
// --quiet.

#include <cstdio>

enum class ProgressStyle : unsigned char { Bar, Tenths, Silent };

struct ProgressMeter {
    ProgressStyle style;
    std::FILE* out;
    const char* label; // "programming", "verifying", "uploading"
    long total;
    long done;
    double startSeconds;
    double lastDrawSeconds;
    int tenthsShown;
    int barLength; // characters of the bar drawn last, to blank what a shorter one leaves
};

// The style for standard error: a bar on a terminal, tenths elsewhere.
ProgressStyle progressStyleFor(std::FILE* out, bool quiet);

void startProgress(ProgressMeter& meter, ProgressStyle style, std::FILE* out, const char* label, long total);
// Records `done` bytes; draws when the bar is due (ten times a second) or a
// tenth was passed.
void updateProgress(ProgressMeter& meter, long done);
// Draws the final state and ends the bar's line.
void finishProgress(ProgressMeter& meter);

// "programming [#########           ]  24576/49152 bytes  11.2 kB/s  0:02 left"
// in `width` characters of bar; complete, the time taken instead of the time
// left: "... 12.3 kB/s  in 4.0 s".
void formatProgressBar(char* text, int size, const char* label, long done, long total, double seconds,
                       int width);
// "programming: 40% (19660 of 49152 bytes)"
void formatProgressTenth(char* text, int size, const char* label, long done, long total);

// Seconds on a steady clock.
double steadySeconds();
