// The text of the list check's report: one line per finding, in the form
// "LIST:LINE: kind: what happens: shown line" that editors can jump to,
// then the summary.
#pragma once

#include <string>

#include "programs/lint/finding.h"
#include "programs/lint/list_checker.h"

namespace lexiform::lint {

std::string FormatFinding(const std::string& list, const Finding& finding);

// Lines, words written, words counted, where the compiler would stop, and
// the problems by kind (or "no problems").
std::string FormatSummary(const std::string& list, const ListChecker& checker);

}  // namespace lexiform::lint
