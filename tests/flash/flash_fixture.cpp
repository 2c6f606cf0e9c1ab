#include "tests/flash/flash_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "link/reply_parser.h"
#include "resources/resource_ids.h"

void FlashFixture::SetUp()
{
    LinkFixture::SetUp();
    previousDirectory_ = std::filesystem::current_path();
    directory_ = std::make_unique<TempDir>("harnox-flash");
    std::filesystem::current_path(directory_->path());
}

void FlashFixture::TearDown()
{
    // Drops an upload under way, so that no temporary file outlives the test.
    armReplyState(target_, ReplyState::Idle);
    std::filesystem::current_path(previousDirectory_);
    directory_.reset();
    LinkFixture::TearDown();
}

std::vector<int> FlashFixture::dialogIds() const
{
    std::vector<int> ids;
    for (const DialogRecord& record : platform_.dialogs) ids.push_back(record.id);
    return ids;
}

std::string FlashFixture::lastNoticeText()
{
    if (platform_.dialogs.empty()) return "no notice";
    return platform_.dialogs.back().shown[ControlNoticeText];
}

void writeFile(const char* name, const std::string& contents)
{
    std::ofstream(name, std::ios::binary) << contents;
}

std::string readFile(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> directoryNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int runCommand(const std::string& commandLine) { return std::system(commandLine.c_str()); }
