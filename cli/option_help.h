// The option block of --help, made from a program's option table: one
// option to a line, "  -x, --name=VALUE" (or six spaces where there is no
// short option), its help text in a column shared by the block and wrapped
// to fit 80 columns, as GNU programs show theirs.
#pragma once

#include <span>
#include <string>

#include "cli/argument_scan.h"

namespace lexiform {

// The whole block, every line ended by LF.
std::string OptionHelp(std::span<const OptionSpec> options);

}  // namespace lexiform
