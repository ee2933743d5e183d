// The ispell pipe protocol that editors speak to a spelling program
// (Emacs's ispell.el and flyspell, and others), as aspell and hunspell
// implement it: a version banner, then for each line read one result per
// word and an empty line. A line that begins with one of these is a
// command:
//   *WORD  add WORD to the personal word list     &WORD  the same, lower-cased
//   @WORD  accept WORD for this session            #      save the personal list
//   !      terse mode: correct words get no line   %      back to normal mode
//   ^TEXT  TEXT is checked, whatever it begins with (the ^ counts in offsets)
//   + - ~  the text's formatter: accepted and ignored
// Results: "*" for a correct word; "& WORD COUNT OFFSET: s1, s2, ..." for a
// misspelled one with suggestions; "# WORD OFFSET" without. OFFSET counts
// the characters of the line before the word, from 0.
#pragma once

#include <cstddef>

#include "programs/spell/text_lines.h"
#include "programs/support/line_output.h"
#include "programs/support/program_messages.h"
#include "speller/personal_list.h"
#include "programs/spell/text_checker.h"

namespace lexiform {

// The banner's text after "@(#) ", as editors look for it.
extern const char IspellBanner[];

// Runs the protocol until the input ends; the exit status.
int RunPipeSession(TextLines& input, LineOutput& out, ProgramMessages& messages, Speller& speller,
                   TextChecker& checker, PersonalList* personal, std::size_t mostSuggestions);

}  // namespace lexiform
