#include "qt_fixture.h"

#include <QTest>
#include <ostream>

#include "cli/exit_status.h"

std::vector<Message> QtWindowTest::dispatched;
void (*QtWindowTest::paintHandler)(PaintContext& context) = nullptr;

namespace {
int argumentCount = 1;
char programName[] = "harnox_qt_tests";
char* arguments[] = {programName, nullptr};

int recordingProcedure(const Message& message)
{
    QtWindowTest::dispatched.push_back(message);
    if (message.kind == MessageKind::Paint && QtWindowTest::paintHandler != nullptr) {
        QtWindowTest::paintHandler(platform().beginPaint());
        platform().endPaint();
        return 0;
    }
    return defaultWindowProcedure(message);
}
} // namespace

void QtWindowTest::SetUp()
{
    qt = &installQtPlatform(argumentCount, arguments, ExitUsage);
    dispatched.clear();
    paintHandler = nullptr;
    ASSERT_TRUE(qt->createMainWindow("Harnox", "HARNOX", recordingProcedure));
}

void QtWindowTest::TearDown()
{
    qt->destroyMainWindow();
    paintHandler = nullptr;
}

void QtWindowTest::showAndActivate()
{
    qt->showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt->mainWindow()));
}

std::vector<Message> QtWindowTest::takeAll()
{
    std::vector<Message> messages;
    while (qt->peekMessage()) messages.push_back(qt->takeMessage());
    return messages;
}

bool operator==(const Message& a, const Message& b)
{
    return a.kind == b.kind && a.parameter == b.parameter;
}

void PrintTo(const Message& message, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(message.kind) << ", " << message.parameter << "}";
}
