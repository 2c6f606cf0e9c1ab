#pragma once
// A fresh target and its main window on Qt's offscreen platform, for the
// tests of the real window.

#include <gtest/gtest.h>

#include "app/window_symbols.h"
#include "flash/flash_target.h"
#include "platform/qt/qt_platform.h"

// The one Qt platform of the test process, installed.
QtPlatform& offscreenPlatform();

// The window created on the fixture's target and shown, destroyed afterwards
// with the target's link; the target's outcomes shown as the window shows them.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FlashTarget target_;
    // The program's symbols for the window; none unless a test sets them.
    WindowSymbols symbols_;
};
