#include "tests/support/scripted_platform.h"

struct DialogWindow {
    const char* parameter;
    std::map<int, std::string> items;
    int focusedItem = 0;
    bool ended = false;
    int result = 0;
};

class ScriptedPlatform::Context final : public PaintContext {
public:
    explicit Context(ScriptedPlatform& owner) : owner_(owner) {}
    void setBackgroundColor(Rgb color) override { background_ = color; }
    void textOut(int x, int y, const char* text, int length) override
    {
        owner_.paintings.back().push_back({x, y, std::string(text, static_cast<size_t>(length)), background_});
    }
    int characterWidth() override { return CharacterWidth; }
    void start() { background_ = White; }

private:
    ScriptedPlatform& owner_;
    Rgb background_ = White;
};

ScriptedPlatform::ScriptedPlatform() : context_(new Context(*this)) { installPlatform(this); }

ScriptedPlatform::~ScriptedPlatform()
{
    installPlatform(nullptr);
    delete context_;
}

bool ScriptedPlatform::createMainWindow(const char* windowTitle, const char* windowClass,
                                        WindowProcedure procedure)
{
    title = windowTitle;
    className = windowClass;
    procedure_ = procedure;
    windowCreated = true;
    return true;
}

void ScriptedPlatform::destroyMainWindow()
{
    windowDestroyed = true;
    if (procedure_ != nullptr) procedure_({MessageKind::Destroy, 0});
}

void ScriptedPlatform::repaintMainWindow()
{
    if (procedure_ != nullptr) procedure_({MessageKind::Paint, 0});
}

Message ScriptedPlatform::takeMessage()
{
    const Message message = messages.front();
    messages.pop_front();
    return message;
}

int ScriptedPlatform::dispatchMessage(const Message& message)
{
    return procedure_ != nullptr ? procedure_(message) : 0;
}

PaintContext& ScriptedPlatform::beginPaint()
{
    paintings.emplace_back();
    context_->start();
    return *context_;
}

int ScriptedPlatform::runDialog(int dialogId, DialogProcedure procedure, const char* parameter)
{
    DialogWindow window{parameter, {}, 0, false, 0};
    procedure(&window, DialogEvent::Init, 0);
    DialogRecord record{dialogId, window.items, window.focusedItem, 0, title};

    DialogAnswer answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    for (const auto& [item, text] : answer.typed) window.items[item] = text;
    // A button the procedure does not handle leaves the dialog open: press
    // Cancel then, as a user would close it.
    procedure(&window, DialogEvent::Command, answer.button);
    if (!window.ended) procedure(&window, DialogEvent::Command, DialogCancel);

    record.result = window.result;
    dialogs.push_back(record);
    return window.result;
}

const char* ScriptedPlatform::dialogParameter(DialogHandle dialog) { return dialog->parameter; }

void ScriptedPlatform::setItemText(DialogHandle dialog, int itemId, const char* text)
{
    dialog->items[itemId] = text;
}

int ScriptedPlatform::getItemText(DialogHandle dialog, int itemId, char* buffer, int size)
{
    const std::string& text = dialog->items[itemId];
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    text.copy(buffer, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

void ScriptedPlatform::focusItem(DialogHandle dialog, int itemId) { dialog->focusedItem = itemId; }

void ScriptedPlatform::endDialog(DialogHandle dialog, int result)
{
    dialog->ended = true;
    dialog->result = result;
}

bool ScriptedPlatform::chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                                        std::string& path)
{
    fileDialogs.push_back({caption, folder, {types, types + typeCount}});
    std::string answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    }
    if (answer.empty()) return false;
    path = answer;
    return true;
}

void ScriptedPlatform::setWindowTitle(const char* text)
{
    if (title == text) return;
    title = text;
    titles.push_back(title);
}
