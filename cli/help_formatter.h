#pragma once
// --help as CLI11 writes it, but for what an option excludes: that goes at
// the end of its description ("Excludes: --simulate"), so that the option
// column holds names and values alone and the descriptions stay aligned.

#include <CLI/CLI.hpp>

#include <string>

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
};
