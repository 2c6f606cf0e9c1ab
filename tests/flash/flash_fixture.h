#pragma once
// The link fixture in a fresh temporary current directory, with an empty
// flash image and no upload under way.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/link_fixture.h"
#include "tests/support/temp_dir.h"

class FlashFixture : public LinkFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The ids of the dialogs shown so far.
    std::vector<int> dialogIds() const;
    // The message of the last notice shown.
    std::string lastNoticeText();

    std::unique_ptr<TempDir> directory_;

private:
    std::filesystem::path previousDirectory_;
};

void writeFile(const char* name, const std::string& contents);
std::string readFile(const char* name);
// The names in the current directory, sorted.
std::vector<std::string> directoryNames();
// Runs a shell command line; its exit status.
int runCommand(const std::string& commandLine);
