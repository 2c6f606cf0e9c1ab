#include "cli/toolkit_options.h"

namespace {
struct ToolkitOption {
    const char* name; // without its leading dash
    bool takesValue;  // as the next argument, or behind "="
};

// Qt's options for every application, as QGuiApplication and QApplication read them.
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"session", true},
    {"display", true},    {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"qmljsdebugger", true}, {"dialogs", true},         {"fontengine", true},    {"reverse", false},
    {"widgetcount", false},
};

// The option `argument` names ("-style=fusion" and "--platform" alike), or null.
const ToolkitOption* findToolkitOption(const std::string& argument, bool& valueGiven)
{
    if (argument.size() < 2 || argument[0] != '-') return nullptr;
    const size_t start = argument[1] == '-' ? 2 : 1;
    const size_t equals = argument.find('=', start);
    const std::string name = argument.substr(start, equals == std::string::npos ? std::string::npos : equals - start);
    valueGiven = equals != std::string::npos;
    for (const ToolkitOption& option : toolkitOptions) {
        if (name == option.name && (option.takesValue || !valueGiven)) return &option;
    }
    return nullptr;
}
} // namespace

const std::string* firstForeignArgument(const std::vector<std::string>& arguments, bool& missingValue)
{
    missingValue = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        bool valueGiven = false;
        const ToolkitOption* option = findToolkitOption(arguments[i], valueGiven);
        if (option == nullptr) return &arguments[i];
        if (!option->takesValue || valueGiven) continue;
        if (i + 1 == arguments.size()) {
            missingValue = true;
            return &arguments[i];
        }
        ++i;
    }
    return nullptr;
}
