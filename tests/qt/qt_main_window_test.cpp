// The main window: its menu, keys, close box and first appearance.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "qt_fixture.h"
#include "resources/menu.h"

namespace {
using Messages = std::vector<Message>;

TEST_F(QtWindowTest, MenuBarHoldsThePopupsAndItemsOfTheMenuResource)
{
    const QList<QAction*> popups = qt->mainWindow()->menuBar()->actions();
    ASSERT_EQ(popups.size(), mainMenuPopupCount);
    for (int p = 0; p < mainMenuPopupCount; ++p) {
        const MenuPopup& popup = mainMenu[p];
        EXPECT_EQ(popups[p]->text().toStdString(), popup.text);
        ASSERT_NE(popups[p]->menu(), nullptr);
        const QList<QAction*> items = popups[p]->menu()->actions();
        ASSERT_EQ(items.size(), popup.itemCount) << popup.text;
        for (int i = 0; i < popup.itemCount; ++i) {
            // A key's name after a tab is the item's shortcut, shown beside it.
            const std::string text = popup.items[i].text;
            const size_t tab = text.find('\t');
            EXPECT_EQ(items[i]->text().toStdString(), text.substr(0, tab));
            const std::string key = tab == std::string::npos ? "" : text.substr(tab + 1);
            EXPECT_EQ(items[i]->shortcut().toString().toStdString(), key);
            items[i]->trigger();
            const Message command{MessageKind::Command, static_cast<uint32_t>(popup.items[i].commandId)};
            EXPECT_EQ(takeAll(), Messages{command}) << popup.items[i].text;
        }
    }
}

// The menu's own items name no keys; the steps after them show theirs.
TEST_F(QtWindowTest, TheStepsAfterTheDebugMenusOwnItemsShowTheirKeys)
{
    std::vector<std::string> named;
    for (QAction* popup : qt->mainWindow()->menuBar()->actions()) {
        for (QAction* item : popup->menu()->actions()) {
            if (!item->shortcut().isEmpty()) {
                named.push_back(item->text().toStdString() + " " + item->shortcut().toString().toStdString());
            }
        }
    }
    EXPECT_EQ(named, (std::vector<std::string>{"Step Over F8", "Run to... F4", "Step Line F6", "Step Over Line F7"}));
}

TEST_F(QtWindowTest, KeysReachTheQueueWithTheirVirtualKeyCodes)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Messages queued;
    };
    const Case cases[] = {
        {Qt::Key_F10, Qt::NoModifier, {{MessageKind::KeyDown, VirtualKeyF10}}},
        {Qt::Key_F11, Qt::NoModifier, {{MessageKind::KeyDown, VirtualKeyF11}}},
        // The keys the menu names beside its steps are keys of the window.
        {Qt::Key_F8, Qt::NoModifier, {{MessageKind::KeyDown, 0x77}}},
        {Qt::Key_F4, Qt::NoModifier, {{MessageKind::KeyDown, 0x73}}},
        {Qt::Key_Q, Qt::NoModifier, {{MessageKind::KeyDown, 'Q'}}},
        {Qt::Key_7, Qt::NoModifier, {{MessageKind::KeyDown, '7'}}},
        {Qt::Key_Escape, Qt::NoModifier, {{MessageKind::KeyDown, 0x1B}}},
        // With Alt a key is a system key: no key press for the procedure.
        {Qt::Key_F11, Qt::AltModifier, {}},
    };
    showAndActivate();
    for (const Case& c : cases) {
        // Through the native window, as the windowing system delivers keys.
        QTest::keyClick(qt->mainWindow()->windowHandle(), c.key, c.modifiers);
        EXPECT_EQ(takeAll(), c.queued) << QTest::toString(c.key);
        EXPECT_EQ(qt->mainWindow()->menuBar()->activeAction(), nullptr) << "menu bar took the key";
    }
}

TEST_F(QtWindowTest, CloseBoxQueuesCloseAndDefaultHandlingDestroysTheWindow)
{
    showAndActivate();
    qt->mainWindow()->close();
    ASSERT_NE(qt->mainWindow(), nullptr) << "the close box must leave the window to its procedure";
    ASSERT_TRUE(qt->peekMessage());
    const Message close = qt->takeMessage();
    EXPECT_EQ(close, (Message{MessageKind::Close, 0}));

    dispatched.clear();
    qt->dispatchMessage(close);
    EXPECT_EQ(dispatched, (Messages{{MessageKind::Close, 0}, {MessageKind::Destroy, 0}}));
    EXPECT_EQ(qt->mainWindow(), nullptr);
    EXPECT_FALSE(qt->peekMessage());
}

TEST_F(QtWindowTest, WindowHasItsTitleClassIconsAndAFirstSizeThatShowsTheViews)
{
    showAndActivate();
    EXPECT_EQ(qt->mainWindow()->windowTitle(), "Harnox");
    EXPECT_EQ(QCoreApplication::applicationName(), "HARNOX"); // the X11 window class
    const QList<QSize> iconSizes = qt->mainWindow()->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));

    const QWidget* client = qt->clientWidget();
    const QFontMetrics metrics = client->fontMetrics();
    EXPECT_TRUE(QFontInfo(client->font()).fixedPitch());
    EXPECT_LE(metrics.height(), 16) << "cells must fit the 16-pixel rows";
    EXPECT_EQ(metrics.horizontalAdvance("0"), metrics.horizontalAdvance("W"));
    const int dumpRowRight = 20 + metrics.horizontalAdvance(QString(120, u'0'));
    EXPECT_GE(client->width(), std::max(dumpRowRight, 840));
    EXPECT_GE(client->height(), 548);
}
} // namespace
