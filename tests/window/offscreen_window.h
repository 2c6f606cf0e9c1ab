#pragma once
// The program's records at their start values and its main window on Qt's
// offscreen platform, for the tests of the real window.

#include <gtest/gtest.h>

#include "platform/qt/qt_platform.h"

// The one Qt platform of the test process, installed.
QtPlatform& offscreenPlatform();

// Records reset; the window created and shown, and destroyed afterwards.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Records reset and the platform installed, but no window: the test's
// program makes its own.
void resetProgram();
