#include "cli/progress_meter.h"

#include <cstring>
#include <ctime>

#include "platform/files.h"

namespace {
constexpr int BarWidth = 30;
constexpr double RedrawSeconds = 0.1;
// Rates are not shown before this much time has passed.
constexpr double RateSeconds = 0.2;

void drawBar(ProgressMeter& meter, double now)
{
    char text[160];
    formatProgressBar(text, sizeof text, meter.label, meter.done, meter.total, now - meter.startSeconds,
                      BarWidth);
    // The line is drawn whole: a shorter text blanks what the last one left.
    const int length = static_cast<int>(std::strlen(text));
    const int blanks = meter.barLength > length ? meter.barLength - length : 0;
    std::fprintf(meter.out, "\r%s%*s", text, blanks, "");
    meter.barLength = length;
    std::fflush(meter.out);
    meter.lastDrawSeconds = now;
}

int tenthOf(long done, long total) { return total > 0 ? static_cast<int>(done * 10 / total) : 10; }

// One line when a tenth was passed, however many at once.
void drawTenths(ProgressMeter& meter)
{
    const int tenth = tenthOf(meter.done, meter.total);
    if (tenth <= meter.tenthsShown) return;
    meter.tenthsShown = tenth;
    char text[120];
    formatProgressTenth(text, sizeof text, meter.label, meter.done, meter.total);
    std::fprintf(meter.out, "%s\n", text);
    std::fflush(meter.out);
}
} // namespace

double steadySeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

ProgressStyle progressStyleFor(std::FILE* out, bool quiet)
{
    if (quiet) return ProgressStyle::Silent;
    return isTerminal(out) ? ProgressStyle::Bar : ProgressStyle::Tenths;
}

void startProgress(ProgressMeter& meter, ProgressStyle style, std::FILE* out, const char* label, long total)
{
    meter = {style, out, label, total, 0, steadySeconds(), 0.0, 0, 0};
    if (style == ProgressStyle::Bar) drawBar(meter, meter.startSeconds);
}

void updateProgress(ProgressMeter& meter, long done)
{
    meter.done = done;
    if (meter.style == ProgressStyle::Tenths) drawTenths(meter);
    if (meter.style != ProgressStyle::Bar) return;
    const double now = steadySeconds();
    if (now - meter.lastDrawSeconds >= RedrawSeconds) drawBar(meter, now);
}

void finishProgress(ProgressMeter& meter)
{
    if (meter.style == ProgressStyle::Tenths) drawTenths(meter);
    if (meter.style != ProgressStyle::Bar) return;
    drawBar(meter, steadySeconds());
    std::fputc('\n', meter.out);
    std::fflush(meter.out);
}

void formatProgressBar(char* text, int size, const char* label, long done, long total, double seconds, int width)
{
    const long filled = total > 0 ? done * width / total : width;
    char bar[128];
    int i = 0;
    for (; i < width && i < static_cast<int>(sizeof bar) - 1; ++i) bar[i] = i < filled ? '#' : ' ';
    bar[i] = '\0';

    char rate[24] = "   -- kB/s";
    char left[32] = "--:-- left";
    // A bar that is complete shows the time taken, which a small job takes
    // in less than the rate needs.
    const bool complete = done >= total;
    if ((seconds >= RateSeconds || (complete && seconds > 0)) && done > 0) {
        const double bytesPerSecond = static_cast<double>(done) / seconds;
        std::snprintf(rate, sizeof rate, "%5.1f kB/s", bytesPerSecond / 1000.0);
        const long remaining = static_cast<long>(static_cast<double>(total - done) / bytesPerSecond + 0.5);
        std::snprintf(left, sizeof left, "%ld:%02ld left", remaining / 60, remaining % 60);
    }
    if (complete && seconds < 60) {
        std::snprintf(left, sizeof left, "in %.1f s", seconds);
    } else if (complete) {
        const long taken = static_cast<long>(seconds + 0.5);
        std::snprintf(left, sizeof left, "in %ld:%02ld", taken / 60, taken % 60);
    }
    std::snprintf(text, static_cast<size_t>(size), "%s [%s] %6ld/%ld bytes  %s  %s", label, bar, done, total,
                  rate, left);
}

void formatProgressTenth(char* text, int size, const char* label, long done, long total)
{
    const long percent = total > 0 ? done * 100 / total : 100;
    std::snprintf(text, static_cast<size_t>(size), "%s: %ld%% (%ld of %ld bytes)", label, percent, done, total);
}
