#include "cli/help_formatter.h"

namespace {
// Where the option column's "Excludes: ..." begins, which CLI11 writes last.
size_t excludesStart(const std::string& opts) { return opts.find(" Excludes:"); }
} // namespace

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const
{
    const std::string opts = CLI::Formatter::make_option_opts(option);
    return opts.substr(0, excludesStart(opts));
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const
{
    const std::string opts = CLI::Formatter::make_option_opts(option);
    const size_t excludes = excludesStart(opts);
    const std::string description = CLI::Formatter::make_option_desc(option);
    return excludes == std::string::npos ? description : description + opts.substr(excludes);
}
