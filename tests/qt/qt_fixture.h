#pragma once
// A fresh main window on the Qt platform for every case, with a procedure
// that records what it was given.

#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/qt_platform.h"

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until Qt has exposed and activated it.
    void showAndActivate();
    // Takes every queued message.
    std::vector<Message> takeAll();

    QtPlatform* qt = nullptr;

public:
    // Everything the window procedure was handed, in order.
    static std::vector<Message> dispatched;
    // Called by the procedure on Paint, when set.
    static void (*paintHandler)(PaintContext& context);
};

bool operator==(const Message& a, const Message& b);
void PrintTo(const Message& message, std::ostream* out);
